/*
 * Runs a thread of its own that counts the polls in which the callback count has not moved, and
 * calls the report once when the limit is reached. The stop flag is kept under mLock, so the
 * destructor can wake the thread and end it at any time.
 */
#include "StreamWatchdog.h"

#include <system_error>

#include "AudioErrorText.h"

StreamWatchdog::StreamWatchdog(const std::atomic<std::uint32_t>& callbacks, std::function<void()> onSilent,
                               WatchdogLimits limits)
    : mCallbacks(callbacks), mOnSilent(std::move(onSilent)), mLimits(limits) {
  try {
    // If the thread cannot be made, mThread stays unjoinable, and the destructor then skips the
    // join.
    mThread = std::thread([this] { Watch(); });
  } catch (const std::system_error& error) {
    PrintAudioError(std::string("the stream goes unwatched: ") + error.what());
  }
}

StreamWatchdog::~StreamWatchdog() {
  {
    const std::lock_guard guard(mLock);
    // The flag is set under the lock, so the wait's predicate cannot miss it between its check and
    // its sleep.
    mStop = true;
  }
  mWake.notify_all();
  if (mThread.joinable()) mThread.join();
}

void StreamWatchdog::Watch() {
  std::uint32_t seen = mCallbacks.load(std::memory_order_relaxed);
  int silent = 0;
  std::unique_lock guard(mLock);
  while (!mWake.wait_for(guard, mLimits.poll, [this] { return mStop; })) {
    const std::uint32_t count = mCallbacks.load(std::memory_order_relaxed);
    // With the default limits, a count that stays at 5 (2 or more) for 4 looks of 250 ms is
    // reported after about a second. Below 2 it takes 40 looks.
    silent = count == seen ? silent + 1 : 0;
    seen = count;
    if (silent >= (count >= mLimits.flowingCallbacks ? mLimits.silentPolls : mLimits.startPolls)) {
      // The lock is released before the report, so the destructor can take it meanwhile and then
      // waits at the join only until the report ends.
      guard.unlock();
      mOnSilent();
      return;
    }
  }
}
