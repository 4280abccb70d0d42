#pragma once
// A start line for a test's threads: each one arrives and waits until all have arrived, so
// they run against each other from the same moment. Not std::latch: libstdc++ 12 waits on
// an atomic there, and where it has no futex to wait with (Windows) a thread can miss its
// wake-up and wait for ever.
#include <condition_variable>
#include <mutex>

namespace orveltest {

class StartLine {
 public:
  explicit StartLine(int threads) : mMissing(threads) {}
  StartLine(const StartLine&) = delete;
  StartLine& operator=(const StartLine&) = delete;

  void ArriveAndWait() {
    std::unique_lock<std::mutex> lock(mMutex);
    if (--mMissing <= 0) {
      mAllThere.notify_all();
      return;
    }
    mAllThere.wait(lock, [this] { return mMissing <= 0; });
  }

 private:
  std::mutex mMutex;
  std::condition_variable mAllThere;
  int mMissing;
};

}  // namespace orveltest
