#pragma once
// Waits for a call into a library that may never return, for a while only: the call runs on a
// thread of its own, and the caller goes on once the call has returned or the time is up.
// A call that is still running then is left to its thread, which ends when (if ever) the
// call returns: whatever the call touches must stay alive for good from then on (see
// KeepUnreleased.h). Any thread.
#include <chrono>
#include <functional>

// True when the call returned within the limit. An exception that leaves the call is
// swallowed. When no thread can be made, the call runs on the calling thread, unbounded.
bool CallWithin(std::chrono::milliseconds limit, std::function<void()> call) noexcept;
