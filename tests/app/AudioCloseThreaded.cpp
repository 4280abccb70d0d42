// The close of a running stream against a driver that calls back from its own thread.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "HostFixture.h"

namespace {

using orveltest::Device;
using orveltest::FakeAudioState;

// Calls the open stream's callback from a thread of its own, as a driver does, until the
// stream is aborted or the callback asks to abort, and keeps each callback's left output
// channel.
class DriverThread {
 public:
  DriverThread(FakeAudioState& state, std::uint32_t frames)
      : mThread([this, frames, callback = state.callback, userData = state.userData] {
          std::vector<double> input(2 * frames, 1.0), output(2 * frames);
          while (!mStop.load()) {
            const int result = callback(output.data(), input.data(), frames, 0.0, 0, userData);
            {
              const std::lock_guard lock(mMutex);
              mOutputs.emplace_back(output.begin(), output.begin() + frames);
            }
            if (result == kStreamAbort) break;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
          }
          mCalling.store(false);
        }) {
    state.onAbort = [this] { Stop(); };
  }
  ~DriverThread() { Stop(); }

  void Stop() {
    mStop.store(true);
    if (mThread.joinable()) mThread.join();
  }
  std::size_t Callbacks() {
    const std::lock_guard lock(mMutex);
    return mOutputs.size();
  }
  // Still calls the callback.
  bool Calling() const { return mCalling.load(); }
  std::vector<std::vector<double>> Outputs() {
    const std::lock_guard lock(mMutex);
    return mOutputs;
  }

 private:
  std::atomic<bool> mStop{false};
  std::atomic<bool> mCalling{true};
  std::mutex mMutex;
  std::vector<std::vector<double>> mOutputs;
  std::thread mThread;  // last: starts once the members above exist
};

constexpr std::uint32_t kFrames = 128;

// A host whose stream of kFrames frames has started on a driver with one device.
class AudioCloseThreaded : public ::testing::Test, public orveltest::HostFixture {
 protected:
  void SetUp() override {
    driver = devices->Driver(kDriverSystemSound);
    driver->devices = {{0, Device("Built-in", 2, 2, true)}};
    host->SetMessageFunc([this](const std::string& text, const std::string&) { messages.push_back(text); });
    host->LoadSettings();
    host->Settings().mBufferSize = kFrames;
    host->CreateAudioDriver();
    host->ProbeAudioDevices();
    ASSERT_TRUE(host->ApplyAudioSettings());
  }

  std::shared_ptr<FakeAudioState> driver;
  std::vector<std::string> messages;
};

TEST_F(AudioCloseThreaded, AStopPlaysExactlyOneFadedBufferThenSilence) {
  DriverThread stream(*driver, kFrames);
  while (stream.Callbacks() < 4) std::this_thread::yield();
  host->CloseAudio();
  EXPECT_EQ(driver->aborts, 1);
  EXPECT_EQ(driver->closes, 1);

  const std::vector<std::vector<double>> outputs = stream.Outputs();
  std::size_t fadeOut = outputs.size();
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    if (outputs[k].back() == 0.0 && outputs[k].front() > 0.0) {
      ASSERT_EQ(fadeOut, outputs.size()) << "a second faded callback at " << k;
      fadeOut = k;
    }
  }
  ASSERT_LT(fadeOut, outputs.size()) << "no faded callback";
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    for (std::uint32_t i = 0; i < kFrames; ++i) {
      double expected = 1.0;
      if (k == 0) expected = static_cast<double>(i) / kFrames;
      if (k == fadeOut) expected = static_cast<double>(kFrames - 1 - i) / kFrames;
      if (k > fadeOut) expected = 0.0;
      ASSERT_EQ(outputs[k][i], expected) << "callback " << k << " of " << outputs.size() << ", frame " << i;
    }
  }
}

TEST_F(AudioCloseThreaded, AnEndReportedOnAThirdThreadStopsTheCallbacksAndTheUserInterfaceClosesOnce) {
  DriverThread stream(*driver, kFrames);
  while (stream.Callbacks() < 4) std::this_thread::yield();
  std::thread library([&] {
    for (int i = 0; i < 3; ++i) driver->ended(driver->userData);
  });
  while (stream.Calling()) std::this_thread::yield();  // the callback asked to be called no more
  const std::vector<std::vector<double>> outputs = stream.Outputs();
  EXPECT_EQ(outputs.back(), std::vector<double>(kFrames, 0.0));  // and was silent
  library.join();
  EXPECT_TRUE(messages.empty());

  EXPECT_EQ(posted.Run(), 1u);  // the user-interface thread's loop
  EXPECT_EQ(messages, std::vector<std::string>{"Please check the audio settings"});
  EXPECT_EQ(driver->closes, 1);
}

}  // namespace
