// The standalone host on a real JACK server (dummy driver), started by each test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DeviceHost.h"
#include "FileContents.h"
#include "JackAudioBackend.h"
#include "JackTestClient.h"
#include "ServerProcess.h"
#include "TempHome.h"

namespace {

using orveltest::JackServer;
using orveltest::JackTestClient;
using orveltest::LatencySpan;
using orveltest::SineFit;

// A sine through the host's stream. One sine period is 960 frames: the delay comes out
// unambiguous up to three missed cycles, and the gain's rise hardly bends the phase (that
// bend grows as the frequency falls).
constexpr double kFrequency = 50.0;
constexpr double kAmplitude = 0.03;                               // far below the -14 LUFS target
constexpr std::size_t kSettle = 3 * JackServer::kSampleRate / 2;  // the gain rises for 1.5 s first

// The plug-in's latency, as an impulse through it shows.
struct RateLatency {
  int sampleRate;
  jack_nframes_t latency;
};
constexpr RateLatency kAt48k{48000, 161};
constexpr RateLatency kAt44k{44100, 153};

class JackHost : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!orveltest::ServerProcess::Installed("jackd"))
      GTEST_SKIP() << "jackd is not installed (scripts/install-deps.sh installs jackd2)";
    server = std::make_unique<JackServer>(serverOptions);
    ASSERT_TRUE(server->Ready()) << "the JACK server did not start";
    const std::filesystem::path folder = home.ConfigHome() / "OrvelNormalizer";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(orveltest::WriteAll(folder / "settings.ini", "[audio]\r\n" + storedAudio));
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

  // The sine through the host's stream (SineThroughClient), heard after the settling time.
  std::optional<SineFit> SineThroughTheStream() {
    std::string why;
    const std::optional<SineFit> fit = orveltest::SineThroughClient("RtApiJack", kFrequency, kAmplitude, kSettle, why);
    if (!fit) ADD_FAILURE() << why;
    return fit;
  }

  // The output rises by more than 6 dB towards the target, and comes out exactly the
  // plug-in's latency after the input: the stream processes each cycle's input in that same
  // cycle, as the source, the host and the sink run one after the other.
  void ExpectProcessedAfterThePlugInsLatency(const SineFit& heard) {
    RecordProperty("residue", std::to_string(heard.residue));
    RecordProperty("delayFrames", std::to_string(heard.delay));
    RecordProperty("gainDb", std::to_string(20.0 * std::log10(heard.rms * std::numbers::sqrt2 / kAmplitude)));
    EXPECT_NEAR(heard.delay, host->Plug().GetPlugin().GetLatency(), 0.5);
    EXPECT_GT(heard.rms, 2.0 * kAmplitude / std::numbers::sqrt2);
    EXPECT_LT(heard.rms, 1.0);
  }

  // The host's ports report the latency beyond what the server's own ports add (a capture
  // port its capture latency, a playback port its playback latency): the outports the capture
  // latency of what feeds the inports plus the plug-in's, the inports the playback latency of
  // what the outports feed plus the plug-in's. JACK computes them on its own threads: waits
  // for them a while.
  void ExpectThePortsToReport(jack_nframes_t latency) {
    const JackTestClient probe("orvelprobe", 0, 0, 0.0, 0.0, 0);
    const auto plus = [latency](LatencySpan own) { return LatencySpan{own.first + latency, own.second + latency}; };
    const LatencySpan fromCapture = plus(probe.Latency("system:capture_1", JackCaptureLatency));  // 0, 0 without
    const LatencySpan toPlayback = plus(probe.Latency("system:playback_1", JackPlaybackLatency));
    const std::vector<LatencySpan> expected{fromCapture, fromCapture, toPlayback, toPlayback};
    orveltest::WaitFor([&] { return probe.PassedLatencies("RtApiJack") == expected; });
    EXPECT_EQ(probe.PassedLatencies("RtApiJack"), expected) << "outports: capture, inports: playback latency";
    RecordProperty("systemCaptureLatency", std::to_string(fromCapture.second - latency));
    RecordProperty("systemPlaybackLatency", std::to_string(toPlayback.second - latency));
  }

  // JACK at its own rate; both device names unknown, so the host takes JACK's default device.
  std::string storedAudio = "driver=1\r\nsr=48000\r\n";
  JackServer::Options serverOptions;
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
  const std::optional<SineFit> heard = SineThroughTheStream();
  ASSERT_TRUE(heard);
  ExpectProcessedAfterThePlugInsLatency(*heard);
}

// A server that has no ports to capture from, as on a card that only plays.
class JackHostWithoutCapture : public JackHost {
 protected:
  JackHostWithoutCapture() {
    serverOptions.captureChannels = 0;
    storedAudio += "outdev=system\r\n";  // the host finds the input (the output device under JACK) by this name
  }
};

TEST_F(JackHostWithoutCapture, TheStreamPlaysWithItsInportsLeftUnconnectedForTheUserToWire) {
  ASSERT_TRUE(host->ApplyAudioSettings());
  EXPECT_TRUE(messages.empty());
  ASSERT_TRUE(orveltest::AudioFlows(*host));
  {
    const JackTestClient probe("orvelprobe", 0, 0, 0.0, 0.0, 0);
    EXPECT_EQ(probe.Ports("^RtApiJack:", JackPortIsInput),
              (std::vector<std::string>{"RtApiJack:inport 0", "RtApiJack:inport 1"}));
    EXPECT_TRUE(probe.Connections("RtApiJack:inport 0").empty());
    EXPECT_TRUE(probe.Connections("RtApiJack:inport 1").empty());
    EXPECT_EQ(probe.Connections("RtApiJack:outport 0"), std::vector<std::string>{"system:playback_1"});
    EXPECT_EQ(probe.Connections("RtApiJack:outport 1"), std::vector<std::string>{"system:playback_2"});
  }
  ExpectThePortsToReport(kAt48k.latency);
  const std::optional<SineFit> heard = SineThroughTheStream();
  ASSERT_TRUE(heard);
  ExpectProcessedAfterThePlugInsLatency(*heard);
}

TEST_F(JackHost, ThePortsReportThePlugInsLatencyAndAServerBackAtAnotherRateTheLatencyThere) {
  ASSERT_TRUE(host->ApplyAudioSettings());
  EXPECT_EQ(host->Plug().GetPlugin().GetLatency(), static_cast<int>(kAt48k.latency));
  ExpectThePortsToReport(kAt48k.latency);

  // The stream ends with its server; the next one runs at the new server's rate.
  server.reset();
  orveltest::ExpectTheEndHandledOnce(*host, posted, messages);
  server = std::make_unique<JackServer>(JackServer::Options{.sampleRate = kAt44k.sampleRate});
  ASSERT_TRUE(server->Ready()) << "the JACK server did not start again";
  host->CreateAudioDriver();
  host->ProbeAudioDevices();
  ASSERT_TRUE(host->ApplyAudioSettings());
  EXPECT_EQ(host->Settings().mSampleRate, static_cast<std::uint32_t>(kAt44k.sampleRate));
  EXPECT_EQ(host->Plug().GetPlugin().GetLatency(), static_cast<int>(kAt44k.latency));
  ExpectThePortsToReport(kAt44k.latency);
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

TEST_F(JackHost, TheDriverListsTheServersClientsAsDevicesAndOpensWhatTheServerCanRunOnThePortsTheyHave) {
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
  // What the stream's ports are connected to once it started, outports first; empty when it
  // did not start.
  using Wiring = std::vector<std::vector<std::string>>;
  const auto open = [&](AudioStreamRequest request) {
    std::uint32_t frames = 512;
    const bool opened = jack->OpenStream(request, frames, silence, [](void*) noexcept {}, nullptr);
    Wiring wiring;
    if (opened && jack->StartStream())
      for (const std::string& port : other.Ports("^RtApiJack:", 0)) wiring.push_back(other.Connections(port));
    jack->CloseStream();
    return wiring;
  };
  struct Case {
    AudioStreamRequest request;
    Wiring wiring;
    const char* what;
  };
  const Case cases[] = {
      {{0, 2, 0, 2, JackServer::kSampleRate},
       {{"system:playback_1"}, {"system:playback_2"}, {"system:capture_1"}, {"system:capture_2"}},
       "duplex on the system ports"},
      {{1, 2, 1, 1, JackServer::kSampleRate},
       {{"orvelother:in_1"}, {"orvelother:in_2"}, {"orvelother:out_1"}},
       "plays to orvelother, captures from it"},
      {{1, 2, 1, 2, JackServer::kSampleRate},
       {{"orvelother:in_1"}, {"orvelother:in_2"}, {"orvelother:out_1"}, {}},
       "orvelother has one port to capture from: the second inport stays unconnected"},
      {{1, 2, 0, 0, JackServer::kSampleRate}, {{"orvelother:in_1"}, {"orvelother:in_2"}}, "output only"},
      {{0, 2, 0, 2, 44100}, {}, "not the server's rate"},
      {{1, 4, 1, 2, JackServer::kSampleRate}, {}, "orvelother has three ports to play to"},
      {{5, 2, 0, 2, JackServer::kSampleRate}, {}, "no such device"},
  };
  for (const Case& c : cases) EXPECT_EQ(open(c.request), c.wiring) << c.what;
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
