#pragma once
// A fake driver's audio thread: calls the open stream's callback from a thread of its own, as
// a driver does, until the stream is aborted (the fake's AbortStream stops it) or the
// callback asks to abort, and keeps each callback's left output channel. Silence() makes it
// stop calling back without a word, as a library does whose device went away. The abort's
// hook, this thread's or one a test set over it, goes with the thread.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "FakeDevices.h"

namespace orveltest {

class DriverThread {
 public:
  DriverThread(FakeAudioState& state, std::uint32_t frames)
      : mState(state),
        mThread([this, frames, callback = state.callback, userData = state.userData] {
          std::vector<double> input(2 * frames, 1.0), output(2 * frames);
          while (!mStop.load()) {
            if (!mSilent.load()) {
              const int result = callback(output.data(), input.data(), frames, 0.0, 0, userData);
              {
                const std::lock_guard lock(mMutex);
                mOutputs.emplace_back(output.begin(), output.begin() + frames);
              }
              if (result == kStreamAbort) break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
          }
          mCalling.store(false);
        }) {
    state.onAbort = [this] { Stop(); };
  }
  ~DriverThread() {
    Stop();
    mState.onAbort = nullptr;
  }
  DriverThread(const DriverThread&) = delete;
  DriverThread& operator=(const DriverThread&) = delete;

  void Stop() {
    mStop.store(true);
    if (mThread.joinable()) mThread.join();
  }
  void Silence() { mSilent.store(true); }
  std::size_t Callbacks() {
    const std::lock_guard lock(mMutex);
    return mOutputs.size();
  }
  // Still calls the callback (or would, but for Silence).
  bool Calling() const { return mCalling.load(); }
  std::vector<std::vector<double>> Outputs() {
    const std::lock_guard lock(mMutex);
    return mOutputs;
  }

 private:
  FakeAudioState& mState;
  std::atomic<bool> mStop{false};
  std::atomic<bool> mSilent{false};
  std::atomic<bool> mCalling{true};
  std::mutex mMutex;
  std::vector<std::vector<double>> mOutputs;
  std::thread mThread;  // last: starts once the members above exist
};

}  // namespace orveltest
