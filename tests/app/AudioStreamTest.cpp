// The audio driver object and its stream, alone: on a fake driver, in front of a recording
// plug-in.
#include <gtest/gtest.h>

#include <limits>
#include <thread>

#include "AppTestPlugin.h"
#include "AudioStream.h"
#include "FakeDevices.h"
#include "PostedTasks.h"

namespace {

using orveltest::AppTestPlugin;
using orveltest::Device;
using orveltest::FakeAudioBackend;
using orveltest::FakeAudioState;

// Output slots start as NaN so that any frame the stream leaves unwritten fails an EXPECT_EQ,
// since NaN equals nothing, not even itself.
constexpr double kNotWritten = std::numeric_limits<double>::quiet_NaN();

class AudioStreamAlone : public ::testing::Test {
 protected:
  // The plug-in's ownership goes to the app, but a raw pointer is kept for checks. Posted tasks go
  // into a queue that the test runs by hand, and end notices are counted. The fake driver gets its
  // single two-in, two-out default device before SetDriver.
  AudioStreamAlone() {
    auto plugin = std::make_unique<AppTestPlugin>();
    plug = plugin.get();
    app = std::make_unique<iplug::IPlugAPP>(std::move(plugin));
    stream = std::make_unique<AudioStream>(*app);
    stream->SetPostFunc([this](std::function<void()> task) { posted.Push(std::move(task)); });
    stream->SetEndFunc([this] { ++ends; });
    state->devices = {{0, Device("Built-in", 2, 2, true)}};
    stream->SetDriver(std::make_unique<FakeAudioBackend>(state));
  }

  // One callback of n frames, both inputs at 0.5; the left output.
  std::vector<double> Run(std::uint32_t n) {
    // Buffers hold their channels one after another, so after the resize the first n values are
    // the left channel.
    std::vector<double> input(2 * n, 0.5), output(2 * n, kNotWritten);
    // The callback and userData are the ones the fake stored when the stream opened, so this call
    // stands in for the driver's own audio thread.
    EXPECT_EQ(state->callback(output.data(), input.data(), n, 0.0, 0, state->userData), kStreamGoOn);
    output.resize(n);
    return output;
  }

  std::shared_ptr<FakeAudioState> state = std::make_shared<FakeAudioState>();
  AppTestPlugin* plug = nullptr;
  std::unique_ptr<iplug::IPlugAPP> app;
  orveltest::PostedTasks posted;
  int ends = 0;
  std::unique_ptr<AudioStream> stream;  // last: gone before what it posts to
};

TEST_F(AudioStreamAlone, StartPreparesThePlugInThenOpensADuplexStreamOfItsChannelsAndTakesTheDriversBufferSize) {
  // The fake answers the 512-frame request with 96, and Start must adopt the driver's figure
  // rather than its own request.
  state->chosenBufferFrames = 96;
  ASSERT_TRUE(stream->Start(0, 0, 48000, 512));
  ASSERT_EQ(state->opened.size(), 1u);
  EXPECT_EQ(state->opened[0].inputChannels, 2u);
  EXPECT_EQ(state->opened[0].outputChannels, 2u);
  EXPECT_EQ(state->opened[0].sampleRate, 48000u);
  EXPECT_EQ(stream->BufferFrames(), 96u);
  // The plug-in is reset at the fixed kBlockFrames, neither the requested 512 nor the driver's 96.
  EXPECT_EQ(plug->resetBlockSize, static_cast<int>(AudioStream::kBlockFrames));
  EXPECT_EQ(plug->resetSampleRate, 48000.0);
  EXPECT_TRUE(stream->IsRunning());

  // 96 frames a callback on the 64-frame grid; the first callback fades in.
  const std::vector<double> first = Run(96);
  EXPECT_EQ(first[0], 0.0);
  EXPECT_EQ(first[95], 95.0 / 96.0);
  EXPECT_EQ(Run(96), std::vector<double>(96, 1.0));
  // The 192 frames of two callbacks are cut on the 64-frame grid. The first callback gives blocks
  // of 64 and 32. The second gives 32 to finish that grid block, then 64.
  EXPECT_EQ(plug->BlockFrames(), (std::vector<int>{64, 32, 32, 64}));
}

// Reports a latency of a frame per kilohertz of the rate it was reset at, as filters whose
// length follows the rate do.
class RateLatencyPlugin final : public AppTestPlugin {
 public:
  void OnReset() override {
    AppTestPlugin::OnReset();
    // At 44100 Hz this truncates 44.1 to 44; the test's integer rate / 1000 gives the same.
    SetLatency(static_cast<int>(GetSampleRate() / 1000.0));
  }
};

TEST(AudioStreamLatency, EachStreamTellsTheDriverTheLatencyThePlugInReportsAfterItsResetAtTheStreamsRate) {
  iplug::IPlugAPP app(std::make_unique<RateLatencyPlugin>());
  const auto state = std::make_shared<FakeAudioState>();
  state->devices = {{0, Device("Built-in", 2, 2, true)}};
  AudioStream stream(app);
  stream.SetDriver(std::make_unique<FakeAudioBackend>(state));
  // The fake refuses to open while a stream is open, so each repeated Start must close the last
  // stream first. The rates fall as well as rise, so the latency is read again at every start.
  for (const std::uint32_t rate : {44100u, 96000u, 48000u}) {
    ASSERT_TRUE(stream.Start(0, 0, rate, 512)) << rate;
    EXPECT_EQ(state->opened.back().latencyFrames, rate / 1000) << rate;
  }
}

TEST_F(AudioStreamAlone, WithoutADriverNothingStartsAndAStreamThatOpenedButDidNotStartIsClosedAtOnce) {
  stream->SetDriver(nullptr);
  EXPECT_EQ(stream->Driver(), nullptr);
  EXPECT_FALSE(stream->Start(0, 0, 44100, 512));
  EXPECT_FALSE(stream->IsRunning());
  stream->Close();  // nothing open: nothing to do

  stream->SetDriver(std::make_unique<FakeAudioBackend>(state));
  // The open succeeds but StartStream fails. The stream is closed without an abort.
  state->failStart = true;
  EXPECT_FALSE(stream->Start(0, 0, 44100, 512));
  EXPECT_FALSE(state->open);
  EXPECT_EQ(state->closes, 1);
  EXPECT_EQ(state->aborts, 0);  // it never ran
  EXPECT_FALSE(stream->IsRunning());
  state->failStart = false;
  EXPECT_TRUE(stream->Start(0, 0, 44100, 512));
  // The successful start closes nothing more.
  EXPECT_EQ(state->closes, 1);
}

TEST_F(AudioStreamAlone, ANewDriverOrTheStreamsDestructionClosesTheOpenStream) {
  ASSERT_TRUE(stream->Start(0, 0, 44100, 512));
  auto next = std::make_shared<FakeAudioState>();
  // Replacing the driver aborts the running stream and then closes it.
  stream->SetDriver(std::make_unique<FakeAudioBackend>(next));
  EXPECT_FALSE(state->open);
  EXPECT_EQ(state->aborts, 1);

  stream->SetDriver(std::make_unique<FakeAudioBackend>(state));
  ASSERT_TRUE(stream->Start(0, 0, 44100, 512));
  stream.reset();
  EXPECT_FALSE(state->open);
  // One close came from the driver change and this one from the destruction.
  EXPECT_EQ(state->closes, 2);
}

TEST_F(AudioStreamAlone, AnEndReportedTwiceOnAnotherThreadIsHandledOnceOnTheUserInterfaceThread) {
  ASSERT_TRUE(stream->Start(0, 0, 44100, 512));
  Run(512);
  // The end is reported twice from a thread that is not the test's, as a library's own thread
  // would report it.
  std::thread library([this] {
    state->ended(state->userData);
    state->ended(state->userData);
  });
  library.join();
  EXPECT_FALSE(stream->IsRunning());
  std::vector<double> input(1024, 0.5), output(1024, kNotWritten);
  // After the end, the callback asks to abort and writes silence to both channels (1024 = 2 ×
  // 512).
  EXPECT_EQ(state->callback(output.data(), input.data(), 512, 0.0, 0, state->userData), kStreamAbort);
  EXPECT_EQ(output, std::vector<double>(1024, 0.0));
  // Handling waits for the posted task, so nothing is closed or reported yet.
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(state->open);

  // The two reports left a single posted task. Running it closes the stream and reports the end
  // once.
  EXPECT_EQ(posted.Run(), 1u);
  EXPECT_FALSE(state->open);
  EXPECT_EQ(ends, 1);
  stream->HandleEnd();
  EXPECT_EQ(ends, 1);

  ASSERT_TRUE(stream->Start(0, 0, 44100, 512));  // a stream gone before its posted task runs
  state->ended(state->userData);
  // The task still runs after the stream is gone, but it reports no end.
  stream.reset();
  EXPECT_EQ(posted.Run(), 1u);
  EXPECT_EQ(ends, 1);
}

}  // namespace
