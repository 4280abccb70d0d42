// The standalone host on a real JACK server (dummy driver), started by each test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "DeviceHost.h"
#include "FileContents.h"
#include "JackAudioBackend.h"
#include "JackTestClient.h"
#include "ServerProcess.h"
#include "TempHome.h"

namespace {

using orveltest::JackServer;
using orveltest::JackTestClient;

class JackHost : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!orveltest::ServerProcess::Installed("jackd"))
      GTEST_SKIP() << "jackd is not installed (scripts/install-deps.sh installs jackd2)";
    server = std::make_unique<JackServer>();
    ASSERT_TRUE(server->Ready()) << "the JACK server did not start";
    // JACK at its own rate; both device names unknown, so the host takes JACK's default device.
    const std::filesystem::path folder = home.ConfigHome() / "OrvelNormalizer";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(orveltest::WriteAll(folder / "settings.ini", "[audio]\r\ndriver=1\r\nsr=48000\r\n"));
    MakeHost();
  }
  void TearDown() override { host.reset(); }

  void MakeHost() {
    host.reset();
    host = orveltest::MakeDeviceHost();
    host->SetMessageFunc([this](const std::string& text, const std::string&) { messages.push_back(text); });
    host->SetPostFunc([this](std::function<void()> task) { posted.Push(std::move(task)); });
    ASSERT_TRUE(host->Initialize());
  }

  orveltest::TempHome home;
  std::unique_ptr<JackServer> server;
  std::vector<std::string> messages;
  orveltest::PostedTasks posted;
  std::unique_ptr<StandaloneHost> host;  // last: gone before what it posts to
};

TEST_F(JackHost, ADuplexStreamAtJacksPeriodCarriesAClientsSineThroughThePlugIn) {
  ASSERT_TRUE(host->ApplyAudioSettings());
  EXPECT_EQ(host->Settings().mAudioOutputDevice, "system");  // the default device, saved
  EXPECT_EQ(host->StreamBufferFrames(), static_cast<std::uint32_t>(JackServer::kPeriodFrames));  // not 512
  EXPECT_TRUE(messages.empty());

  // A source and a sink client take the place of the system ports on the host's stream.
  // One sine period is 960 frames: the delay comes out unambiguous up to three missed cycles,
  // and the gain's rise hardly bends the phase (that bend grows as the frequency falls).
  constexpr double kFrequency = 50.0;
  constexpr double kAmplitude = 0.03;  // far below the -14 LUFS target
  constexpr double kMaxResidue = 0.01;  // the gain's rise over five periods leaves far less
  constexpr auto kSinePeriod = static_cast<std::size_t>(JackServer::kSampleRate / kFrequency);
  const std::size_t kSettle = 3 * JackServer::kSampleRate / 2;  // the gain rises for 1.5 s first
  const std::size_t kFrames = 10 * JackServer::kSampleRate;
  JackTestClient source("orvelsource", 2, 0, kFrequency, kAmplitude, 0);
  JackTestClient sink("orvelsink", 0, 2, 0.0, 0.0, kFrames);
  ASSERT_TRUE(source.Active() && sink.Active());
  const auto hostInputs = sink.Ports("^RtApiJack:", JackPortIsInput);
  const auto hostOutputs = sink.Ports("^RtApiJack:", JackPortIsOutput);
  ASSERT_EQ(hostInputs.size(), 2u);
  ASSERT_EQ(hostOutputs.size(), 2u);
  for (std::size_t c = 0; c < 2; ++c) {
    const std::string channel = std::to_string(c + 1);
    sink.Disconnect("system:capture_" + channel, hostInputs[c]);
    sink.Disconnect(hostOutputs[c], "system:playback_" + channel);
    ASSERT_TRUE(source.Connect("orvelsource:out_" + channel, hostInputs[c]));
    ASSERT_TRUE(sink.Connect(hostOutputs[c], "orvelsink:in_" + channel));
  }

  // The first five sine periods after the settling time that the sink heard whole, with no
  // xrun of the server near them and nothing but a sine in them (a busy machine may need a
  // few tries; a cycle some client missed without an xrun leaves a gap or a repeat, which
  // the fit's residue shows): the sine's phase there gives the delay, its level the gain.
  const std::vector<float>& out = sink.Recording();
  const std::size_t window = 5 * kSinePeriod;
  const double step = source.PhaseStep();
  struct SineFit {
    double delay = 0.0;  // frames, within one sine period
    double rms = 0.0;
    double residue = 1.0;  // the share of the energy the fitted sine leaves
  };
  const auto fit = [&](std::size_t end) {
    double inPhase = 0.0, quadrature = 0.0, energy = 0.0;
    for (std::size_t k = end - window; k < end; ++k) {
      const double angle = step * (static_cast<double>(sink.FirstFrameTime()) + static_cast<double>(k));
      inPhase += out[k] * std::sin(angle);
      quadrature += out[k] * std::cos(angle);
      energy += static_cast<double>(out[k]) * out[k];
    }
    SineFit result;
    result.delay = std::atan2(-quadrature, inPhase) / step;
    if (result.delay < 0.0) result.delay += static_cast<double>(kSinePeriod);
    result.rms = std::sqrt(energy / static_cast<double>(window));
    const double fitted = 2.0 * (inPhase * inPhase + quadrature * quadrature) / static_cast<double>(window);
    if (energy > 0.0) result.residue = std::max(0.0, energy - fitted) / energy;
    return result;
  };
  const auto clean = [&](std::size_t end) {
    const auto first = out.begin() + static_cast<std::ptrdiff_t>(end - window);
    if (std::any_of(first, first + static_cast<std::ptrdiff_t>(window), [](float x) { return std::isnan(x); }))
      return false;
    const jack_nframes_t start = sink.FirstFrameTime() + static_cast<jack_nframes_t>(end - window);
    const std::vector<jack_nframes_t> xruns = sink.Xruns();
    return std::none_of(xruns.begin(), xruns.end(), [&](jack_nframes_t t) {
      return t + JackServer::kPeriodFrames >= start && t <= start + window + JackServer::kPeriodFrames;
    }) && fit(end).residue < kMaxResidue;
  };
  std::size_t end = kSettle + window;
  for (; end <= kFrames; end += JackServer::kPeriodFrames) {
    ASSERT_TRUE(orveltest::WaitFor([&] { return sink.Recorded() >= end; })) << "the sink stopped at " << sink.Recorded();
    if (clean(end)) break;
  }
  ASSERT_LE(end, kFrames) << "no clean stretch in 10 s (" << sink.Xruns().size() << " xruns)";
  const SineFit heard = fit(end);
  const double delay = heard.delay;
  // The plug-in's reported latency and nothing more: the stream processes each cycle's input
  // in that same cycle, as the source, the host and the sink run one after the other.
  EXPECT_NEAR(delay, host->Plug().GetPlugin().GetLatency(), 0.5);
  const double outputRms = heard.rms;
  RecordProperty("residue", std::to_string(heard.residue));
  RecordProperty("delayFrames", std::to_string(delay));
  RecordProperty("gainDb", std::to_string(20.0 * std::log10(outputRms * std::numbers::sqrt2 / kAmplitude)));
  EXPECT_GT(outputRms, 2.0 * kAmplitude / std::numbers::sqrt2);  // raised by more than 6 dB towards the target
  EXPECT_LT(outputRms, 1.0);
}

TEST_F(JackHost, AServerThatDiesEndsTheStreamOnceAndAStartAfterItsReturnPlaysAgain) {
  ASSERT_TRUE(host->ApplyAudioSettings());
  ASSERT_TRUE(orveltest::AudioFlows(*host));
  server->Kill();
  orveltest::ExpectTheEndHandledOnce(*host, posted, messages);

  // A driver made anew while no server runs finds no device.
  host->CreateAudioDriver();
  host->ProbeAudioDevices();
  EXPECT_TRUE(host->AudioOutputDeviceIds().empty());
  EXPECT_FALSE(host->ApplyAudioSettings());
  EXPECT_EQ(messages.size(), 2u);

  ASSERT_TRUE(server->Restart());
  host->CreateAudioDriver();
  host->ProbeAudioDevices();
  ASSERT_TRUE(host->ApplyAudioSettings());
  EXPECT_TRUE(orveltest::AudioFlows(*host));
  EXPECT_EQ(messages.size(), 2u);
  host.reset();  // fades out, closes: returns
}

TEST_F(JackHost, TheStreamRunsAtTheServersRateWhenTheStoredRateDiffersAndTheSettingsFollow) {
  for (const char* stored : {"", "sr=44100\r\n", "sr=96000\r\n"}) {
    ASSERT_TRUE(orveltest::WriteAll(home.ConfigHome() / "OrvelNormalizer" / "settings.ini",
                                    std::string("[audio]\r\ndriver=1\r\n") + stored));
    MakeHost();
    ASSERT_TRUE(host->ApplyAudioSettings()) << stored;
    EXPECT_TRUE(orveltest::AudioFlows(*host)) << stored;
    EXPECT_EQ(host->Settings().mSampleRate, static_cast<std::uint32_t>(JackServer::kSampleRate)) << stored;
    EXPECT_NE(orveltest::ReadAll(home.ConfigHome() / "OrvelNormalizer" / "settings.ini").find("sr=48000\r\n"),
              std::string::npos)
        << stored;
    EXPECT_TRUE(messages.empty()) << stored;
  }
}

TEST_F(JackHost, TheDriverListsTheServersClientsAsDevicesAndOpensOnlyWhatTheServerCanRun) {
  const JackTestClient other("orvelother", 1, 3, 0.0, 0.0, 0);  // 1 port to capture from, 3 to play to
  ASSERT_TRUE(other.Active());
  const std::unique_ptr<IAudioBackend> jack = MakeJackAudioBackend();
  const std::vector<std::uint32_t> ids = jack->DeviceIds();
  std::vector<AudioDeviceInfo> devices;
  for (const std::uint32_t id : ids) devices.push_back(jack->DeviceInfo(id).value());
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0].name, "system");
  EXPECT_EQ(devices[0].inputChannels, 2u);
  EXPECT_EQ(devices[0].outputChannels, 2u);
  EXPECT_TRUE(devices[0].isDefaultInput && devices[0].isDefaultOutput);  // the first stands for the defaults
  EXPECT_EQ(devices[1].name, "orvelother");
  EXPECT_EQ(devices[1].inputChannels, 1u);
  EXPECT_EQ(devices[1].outputChannels, 3u);
  EXPECT_FALSE(devices[1].isDefaultInput || devices[1].isDefaultOutput);
  for (const AudioDeviceInfo& device : devices)
    EXPECT_EQ(device.sampleRates, std::vector<std::uint32_t>{JackServer::kSampleRate});

  const auto silence = [](void* output, void*, unsigned int frames, double, unsigned int, void*) noexcept {
    std::fill_n(static_cast<double*>(output), 2 * frames, 0.0);
    return kStreamGoOn;
  };
  const auto open = [&](AudioStreamRequest request) {
    std::uint32_t frames = 512;
    const bool opened = jack->OpenStream(request, frames, silence, [](void*) noexcept {}, nullptr);
    const bool started = opened && jack->StartStream();
    const std::size_t ports = other.Ports("^RtApiJack:", 0).size();
    jack->CloseStream();
    return started ? ports : 0;
  };
  EXPECT_EQ(open({0, 2, 0, 2, JackServer::kSampleRate}), 4u);
  EXPECT_EQ(open({1, 2, 1, 1, JackServer::kSampleRate}), 3u);  // plays to orvelother, captures from it
  EXPECT_EQ(open({0, 2, 0, 2, 44100}), 0u);                     // not the server's rate
  EXPECT_EQ(open({1, 2, 1, 2, JackServer::kSampleRate}), 0u);  // orvelother has one port to capture from
  EXPECT_EQ(open({5, 2, 0, 2, JackServer::kSampleRate}), 0u);  // no such device
  EXPECT_FALSE(jack->IsStreamOpen());
}

TEST_F(JackHost, AfterARefreshTheHostFindsAServerStartedLateOrBackAtAnotherRateAndRunsAtItsRate) {
  struct Case {
    const char* what;
    bool runsFirst;  // a server runs when the host starts, and dies while it plays
    int rateLater;   // Hz, of the server that runs afterwards
  };
  const Case cases[] = {{"a server started after the host", false, 48000}, {"a server back at 96000", true, 96000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.reset();
    if (!c.runsFirst) server->Kill();
    messages.clear();
    MakeHost();
    ASSERT_NO_FATAL_FAILURE(
        orveltest::ExpectNoStreamWithoutTheServer(*host, c.runsFirst, [&] { server->Kill(); }, posted, messages));

    ASSERT_TRUE(server->Restart(c.rateLater));
    ASSERT_NO_FATAL_FAILURE(orveltest::ExpectARefreshedStartToPlay(*host));
    EXPECT_EQ(host->Settings().mSampleRate, static_cast<std::uint32_t>(c.rateLater));
    const std::string stored = orveltest::ReadAll(home.ConfigHome() / "OrvelNormalizer" / "settings.ini");
    EXPECT_NE(stored.find("sr=" + std::to_string(c.rateLater) + "\r\n"), std::string::npos);
    EXPECT_EQ(messages.size(), 1u);
  }
}

TEST_F(JackHost, ClosingARunningStreamReturnsAndAStartAfterwardsRunsAgain) {
  ASSERT_TRUE(host->ApplyAudioSettings());
  ASSERT_TRUE(orveltest::AudioFlows(*host));
  host->CloseAudio();
  EXPECT_FALSE(host->IsAudioRunning());
  ASSERT_TRUE(host->ApplyAudioSettings());
  EXPECT_TRUE(orveltest::AudioFlows(*host));
}

}  // namespace
