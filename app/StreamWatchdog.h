#pragma once
// Notices an audio stream whose callbacks stop arriving while it runs (its device or sound
// server went away, and the library neither calls back nor says so). A thread of its own
// looks at the stream's callback count every poll period and reports once when the count
// has not moved for the allowed number of looks: the silence limit once the callbacks flow,
// and the longer start allowance before (a library may take a second or two after its first
// callback before the next ones come: DirectSound waits for its recording to run). The
// audio thread only stores the count; the watch ends with the object.
// Threads: made and destroyed on the user-interface thread; the report runs on the watch's.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

struct WatchdogLimits {
  std::chrono::milliseconds poll{250};
  int silentPolls = 4;                 // about a second without a callback, once they flow
  int startPolls = 40;                 // ten seconds until they do
  std::uint32_t flowingCallbacks = 2;  // the count from which the callbacks flow
};

class StreamWatchdog {
 public:
  // Starts watching the count (kept by the caller, 0 at the stream's start, outliving the
  // watch); onSilent is the report, called once at most, and must not throw. When no thread
  // can be made, the stream goes unwatched (said on the standard error stream).
  StreamWatchdog(const std::atomic<std::uint32_t>& callbacks, std::function<void()> onSilent,
                 WatchdogLimits limits = {});
  // Ends the watch; waits for a report that is being made, never for a poll period.
  ~StreamWatchdog();
  StreamWatchdog(const StreamWatchdog&) = delete;
  StreamWatchdog& operator=(const StreamWatchdog&) = delete;

 private:
  void Watch();

  const std::atomic<std::uint32_t>& mCallbacks;
  const std::function<void()> mOnSilent;
  const WatchdogLimits mLimits;
  std::mutex mLock;
  std::condition_variable mWake;
  bool mStop = false;
  std::thread mThread;  // last: starts once the members above exist
};
