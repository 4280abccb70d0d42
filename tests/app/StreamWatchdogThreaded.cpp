// The watch on a running stream's callbacks: alone against callbacks that come and stop on a
// thread of the test's (short limits), and in the host against a fake driver's audio thread
// (the program's limits).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "DriverThread.h"
#include "HostFixture.h"
#include "StreamWatchdog.h"
#include "WaitFor.h"

namespace {

using namespace std::chrono_literals;
using orveltest::Device;
using orveltest::DriverThread;
using Clock = std::chrono::steady_clock;

// What a library's audio thread does to the callback count, phase after phase.
struct Phase {
  std::chrono::milliseconds length;
  int callbacks;  // spread over the phase
};

// Runs the phases on a thread of its own, then stays silent until destroyed.
class Callbacks {
 public:
  explicit Callbacks(std::vector<Phase> phases)
      : mThread([this, phases = std::move(phases)] {
          for (const Phase& phase : phases) {
            const auto end = Clock::now() + phase.length;
            for (int i = 0; i < phase.callbacks && !mStop.load(); ++i) {
              count.store(count.load() + 1);
              std::this_thread::sleep_for(phase.length / phase.callbacks);
            }
            std::this_thread::sleep_until(end);
          }
        }) {}
  ~Callbacks() {
    mStop.store(true);
    mThread.join();
  }
  Callbacks(const Callbacks&) = delete;
  Callbacks& operator=(const Callbacks&) = delete;

  std::atomic<std::uint32_t> count{0};

 private:
  std::atomic<bool> mStop{false};
  std::thread mThread;  // last
};

constexpr WatchdogLimits kShortLimits{25ms, 4, 16, 2};  // silence after 100 ms, 400 ms to start

TEST(StreamWatchdog, ReportsOnceWhenTheCallbacksStopOrNeverFlowAndNotForAPauseAtTheStart) {
  struct Case {
    const char* what;
    std::vector<Phase> phases;
    int reports;
    std::chrono::milliseconds notBefore;  // since the watch began
  };
  const Case cases[] = {
      {"callbacks that flow, then stop", {{200ms, 50}}, 1, 200ms + 3 * kShortLimits.poll},
      {"callbacks that flow", {{900ms, 225}}, 0, 0ms},
      {"no callback at all", {}, 1, 16 * kShortLimits.poll},
      {"one callback, then none", {{10ms, 1}}, 1, 16 * kShortLimits.poll},
      // DirectSound's duplex start: the first callback, then a wait for the recording.
      {"a pause after the first callback, then callbacks that flow", {{250ms, 1}, {650ms, 160}}, 0, 0ms},
  };
  for (const Case& c : cases) {
    Callbacks callbacks(c.phases);
    std::atomic<int> reports{0};
    std::atomic<Clock::rep> reportedAt{0};
    const auto start = Clock::now();
    {
      const StreamWatchdog watchdog(callbacks.count, [&] {
        reportedAt.store((Clock::now() - start).count());
        reports.fetch_add(1);
      }, kShortLimits);
      std::this_thread::sleep_for(900ms);
    }
    EXPECT_EQ(reports.load(), c.reports) << c.what;
    if (reports.load() > 0) {
      EXPECT_GE(Clock::duration(reportedAt.load()), c.notBefore) << c.what;
    }
  }
}

TEST(StreamWatchdog, AWatchEndedBeforeTheLimitNeverReports) {
  std::atomic<std::uint32_t> count{5};
  std::atomic<int> reports{0};
  {
    const StreamWatchdog watchdog(count, [&] { reports.fetch_add(1); }, kShortLimits);
    std::this_thread::sleep_for(2 * kShortLimits.poll);
  }
  std::this_thread::sleep_for(10 * kShortLimits.poll);
  EXPECT_EQ(reports.load(), 0);
}

constexpr std::uint32_t kFrames = 128;

// A host on a fake driver whose audio thread calls back every half millisecond.
class StreamWatchThreaded : public ::testing::Test, public orveltest::HostFixture {
 protected:
  void SetUp() override {
    driver = devices->Driver(kDriverSystemSound);
    driver->devices = {{0, Device("Built-in", 2, 2, true)}};
    host->SetMessageFunc([this](const std::string& text, const std::string&) { messages.push_back(text); });
    host->LoadSettings();
  }

  // Starts the stream with the buffer size and its audio thread, and waits until it plays.
  void Play(std::uint32_t bufferFrames) {
    host->Settings().mBufferSize = bufferFrames;
    host->CreateAudioDriver();
    host->ProbeAudioDevices();
    ASSERT_TRUE(host->ApplyAudioSettings());
    audio = std::make_unique<DriverThread>(*driver, kFrames);
    ASSERT_TRUE(orveltest::WaitFor([&] { return audio->Callbacks() >= 20; }));
  }

  std::shared_ptr<orveltest::FakeAudioState> driver;
  std::vector<std::string> messages;
  std::unique_ptr<DriverThread> audio;
};

TEST_F(StreamWatchThreaded, AStreamWhoseCallbacksStopEndsOnceAboutASecondLaterWithOneMessage) {
  Play(kFrames);
  audio->Silence();
  const auto silent = Clock::now();
  ASSERT_TRUE(orveltest::WaitFor([&] { return posted.Size() > 0; })) << "no end after the callbacks stopped";
  EXPECT_GE(Clock::now() - silent, 900ms);
  EXPECT_FALSE(host->IsAudioRunning());

  EXPECT_EQ(posted.Run(), 1u);
  EXPECT_EQ(messages, std::vector<std::string>{"Please check the audio settings"});
  EXPECT_FALSE(driver->open);
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(posted.Size(), 0u);
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(StreamWatchThreaded, AStreamWhoseCallbacksFlowIsNeverEnded) {
  Play(kFrames);
  std::this_thread::sleep_for(2500ms);
  EXPECT_EQ(posted.Size(), 0u);
  EXPECT_TRUE(host->IsAudioRunning());
  host->CloseAudio();
  EXPECT_TRUE(messages.empty());
}

// The user's close of a stream that went silent just before: the close waits a whole second
// for the faded last buffer (the buffer's three times are longer), during which the watch
// would have noticed the silence had it still watched.
TEST_F(StreamWatchThreaded, AStreamThatTheUserClosesIsNeverEnded) {
  Play(32768);
  audio->Silence();
  std::this_thread::sleep_for(500ms);
  host->CloseAudio();
  EXPECT_EQ(driver->closes, 1);
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(posted.Size(), 0u);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
