// The close of a running stream against a driver that calls back from its own thread, and
// against one whose abort never returns.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "DriverThread.h"
#include "HostFixture.h"
#include "WaitFor.h"

namespace {

using orveltest::Device;
using orveltest::DriverThread;
using orveltest::FakeAudioState;

constexpr std::uint32_t kFrames = 128;

// A host whose stream of kFrames frames has started on a driver with one device.
class AudioCloseThreaded : public ::testing::Test, public orveltest::HostFixture {
 protected:
  void SetUp() override { StartOnNewDevices(); }

  // Fresh fake libraries and a host on them, its stream started.
  void StartOnNewDevices() {
    devices = std::make_shared<orveltest::FakeDevices>();
    MakeHost();
    driver = devices->Driver(kDriverSystemSound);
    driver->devices = {{0, Device("Built-in", 2, 2, true)}};
    messages.clear();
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

// A library call that does not return until the test lets it.
class HangingCall {
 public:
  void Hang() {
    std::unique_lock lock(mMutex);
    mReleased.wait(lock, [this] { return mFree; });
  }
  void Release() {
    {
      const std::lock_guard lock(mMutex);
      mFree = true;
    }
    mReleased.notify_all();
  }

 private:
  std::mutex mMutex;
  std::condition_variable mReleased;
  bool mFree = false;
};

// Every way the user closes the stream waits for the library's abort for the bound only, then
// leaves the library's object behind for a new one; the library's late callbacks and reports
// reach nothing, and audio starts again on the new object.
TEST_F(AudioCloseThreaded, AnAbortThatNeverReturnsIsLeftBehindAfterTheBoundForANewDriverObject) {
  struct Case {
    const char* what;
    std::function<void(StandaloneHost&)> close;
    std::vector<std::string> messages;
    std::uint32_t driverAfter;
  };
  const Case cases[] = {
      {"a close", [](StandaloneHost& h) { h.CloseAudio(); }, {}, kDriverSystemSound},
      {"Apply's restart", [](StandaloneHost& h) { h.ApplyAudioSettings(); }, {"Please check the audio settings"},
       kDriverSystemSound},
      {"a driver change in the preferences",
       [](StandaloneHost& h) {
         h.Settings().mDriverType = kDriverLowLatency;
         h.CreateAudioDriver();
         h.ProbeAudioDevices();
       },
       {},
       kDriverLowLatency},
  };
  for (const Case& c : cases) {
    StartOnNewDevices();
    devices->Driver(kDriverLowLatency)->devices = {{0, Device("Interface", 2, 2, true)}};
    HangingCall abort;
    DriverThread stream(*driver, kFrames);  // its end takes the hanging hook away
    ASSERT_TRUE(orveltest::WaitFor([&] { return stream.Callbacks() >= 4; }));
    driver->onAbort = [&] { abort.Hang(); };
    const int objects = devices->audioObjectsMade;

    const auto start = std::chrono::steady_clock::now();
    auto closed = std::async(std::launch::async, [&] { c.close(*host); });
    if (closed.wait_for(AudioStream::kCloseLimit + std::chrono::seconds(8)) != std::future_status::ready) {
      abort.Release();
      FAIL() << c.what << ": the close waits for the library";
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, AudioStream::kCloseLimit) << c.what;
    EXPECT_EQ(messages, c.messages) << c.what;
    EXPECT_EQ(devices->audioObjectsMade, objects + 1) << c.what;
    EXPECT_EQ(driver->closes, 0) << c.what;  // the object left behind is never touched again
    EXPECT_FALSE(host->IsAudioRunning()) << c.what;

    // The library's thread goes on calling back: it gets silence and the request to abort,
    // and the plug-in is not called any more.
    const std::size_t events = plug->events.size();
    EXPECT_TRUE(orveltest::WaitFor([&] { return !stream.Calling(); })) << c.what;
    EXPECT_EQ(stream.Outputs().back(), std::vector<double>(kFrames, 0.0)) << c.what;
    EXPECT_EQ(plug->events.size(), events) << c.what;
    driver->ended(driver->userData);
    EXPECT_EQ(posted.Size(), 0u) << c.what;

    abort.Release();  // the library returns at last: its object closes on the thread that waited for it
    EXPECT_TRUE(orveltest::WaitFor([&] { return driver->closes == 1; })) << c.what;
    EXPECT_EQ(posted.Size(), 0u) << c.what;
    messages.clear();
    ASSERT_TRUE(host->ApplyAudioSettings()) << c.what;
    EXPECT_TRUE(host->IsAudioRunning()) << c.what;
    EXPECT_TRUE(devices->Driver(c.driverAfter)->open) << c.what;
    EXPECT_TRUE(messages.empty()) << c.what;
  }
}

// The program's end: the host goes within the bound too, and makes no driver object on its
// way out.
TEST_F(AudioCloseThreaded, AHostWhoseLibraryNeverReturnsFromTheAbortIsDestroyedWithinTheBound) {
  HangingCall abort;
  DriverThread stream(*driver, kFrames);
  ASSERT_TRUE(orveltest::WaitFor([&] { return stream.Callbacks() >= 4; }));
  driver->onAbort = [&] { abort.Hang(); };
  const int objects = devices->audioObjectsMade;
  auto destroyed = std::async(std::launch::async, [&] { host.reset(); });
  const bool ended = destroyed.wait_for(AudioStream::kCloseLimit + std::chrono::seconds(8)) == std::future_status::ready;
  abort.Release();
  ASSERT_TRUE(ended) << "the host's end waits for the library";
  EXPECT_EQ(devices->audioObjectsMade, objects);
  EXPECT_TRUE(orveltest::WaitFor([&] { return !stream.Calling(); }));
  EXPECT_TRUE(orveltest::WaitFor([&] { return driver->closes == 1; }));
}

}  // namespace
