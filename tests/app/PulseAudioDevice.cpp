// The standalone host on a PulseAudio server of its own (null sink): a stream opens and runs,
// and ends cleanly when the server dies. The server's timing is irregular here, so nothing
// is measured.
#include <gtest/gtest.h>

#include <atomic>

#include "DeviceHost.h"
#include "FileContents.h"
#include "RtAudioBackend.h"
#include "ServerProcess.h"
#include "TempHome.h"

namespace {

class PulseAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!orveltest::ServerProcess::Installed("pulseaudio")) GTEST_SKIP() << "pulseaudio is not installed";
    server = std::make_unique<orveltest::PulseServer>();
    if (!server->Ready()) GTEST_SKIP() << "no PulseAudio server can run here (see pulseaudio.log in TMPDIR)";
    MakeHost();
  }

  void MakeHost() {
    host.reset();
    host = orveltest::MakeDeviceHost();
    host->SetMessageFunc([this](const std::string& text, const std::string&) { messages.push_back(text); });
    host->SetPostFunc([this](std::function<void()> task) { posted.Push(std::move(task)); });
    ASSERT_TRUE(host->Initialize());
  }

  orveltest::TempHome home;
  std::unique_ptr<orveltest::PulseServer> server;
  std::vector<std::string> messages;
  orveltest::PostedTasks posted;
  std::unique_ptr<StandaloneHost> host;  // last: gone before what it posts to
};

TEST_F(PulseAudio, TheDefaultDeviceOpensAStreamThatRuns) {
  ASSERT_TRUE(host->ApplyAudioSettings());  // "Default Device" is no device: the default is taken
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(host->Settings().mAudioOutputDevice, host->AudioDeviceDisplayName(host->AudioOutputDeviceIds().at(0)));
  EXPECT_TRUE(host->IsAudioRunning());
  EXPECT_TRUE(orveltest::AudioFlows(*host));
  host.reset();
}

TEST_F(PulseAudio, AServerThatDiesStopsTheStreamWhichIsReportedOnceAndStartsAgainOnTheServersReturn) {
  ASSERT_TRUE(host->ApplyAudioSettings());
  ASSERT_TRUE(orveltest::AudioFlows(*host));
  server->Kill();
  ASSERT_TRUE(orveltest::WaitFor([&] { return posted.Size() > 0; })) << "the end was not reported";
  const auto& blocks = orveltest::EngineOf(*host).Snapshot().blockCounter;
  const std::int32_t before = blocks.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(blocks.load(), before);  // the library's thread calls no more
  orveltest::ExpectTheEndHandledOnce(*host, posted, messages);

  ASSERT_TRUE(server->Restart());
  ASSERT_TRUE(host->ApplyAudioSettings());  // the same driver object and device list
  EXPECT_TRUE(orveltest::AudioFlows(*host));
  EXPECT_EQ(messages.size(), 1u);
  host.reset();
}

TEST_F(PulseAudio, AfterARefreshTheHostFindsAServerStartedLateOrBackWithoutTheStoredSinkAndTheSettingsFollow) {
  const std::filesystem::path settings = home.ConfigHome() / "OrvelNormalizer" / "settings.ini";
  std::filesystem::create_directories(settings.parent_path());
  struct Case {
    const char* what;
    std::vector<std::string> sinksFirst;  // beside "Null Output"; none: no server when the host starts
    const char* storedOutput;
  };
  const Case cases[] = {
      {"a server started after the host", {}, "Default Device"},
      {"a server back without the stored sink", {"Extra"}, "Extra"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.reset();
    server->Kill();
    const bool runsFirst = !c.sinksFirst.empty();
    if (runsFirst) {
      ASSERT_TRUE(server->Restart(c.sinksFirst));
    }
    ASSERT_TRUE(orveltest::WriteAll(settings, std::string("[audio]\r\ndriver=0\r\noutdev=") + c.storedOutput + "\r\n"));
    messages.clear();
    MakeHost();
    ASSERT_NO_FATAL_FAILURE(
        orveltest::ExpectNoStreamWithoutTheServer(*host, runsFirst, [&] { server->Kill(); }, posted, messages));
    if (runsFirst) {
      EXPECT_EQ(host->RunningSettings().mAudioOutputDevice, c.storedOutput);
    }

    ASSERT_TRUE(server->Restart());  // "Null Output" only
    ASSERT_NO_FATAL_FAILURE(orveltest::ExpectARefreshedStartToPlay(*host));
    EXPECT_EQ(host->Settings().mAudioOutputDevice, "Null Output");
    EXPECT_NE(orveltest::ReadAll(settings).find("outdev=Null Output\r\n"), std::string::npos);
    EXPECT_EQ(messages.size(), 1u);
  }
  host.reset();
}

int PlaySilence(void* output, void* /*input*/, unsigned int frames, double, unsigned int, void* /*userData*/) {
  std::fill_n(static_cast<double*>(output), 2 * std::size_t{frames}, 0.0);
  return kStreamGoOn;
}

void CountEnd(void* userData) noexcept { static_cast<std::atomic<int>*>(userData)->fetch_add(1); }

// RtAudio reports every stream's errors to one callback per process: an object whose abort
// has begun gives its stream's reports up, so that one whose library never returns from the
// abort (and is left behind) does not keep the next object from opening a stream of its own
// and hearing of its end.
TEST_F(PulseAudio, AnObjectWhoseAbortHasBegunLeavesTheNextOneItsStreamAndItsEndReport) {
  host.reset();
  const std::unique_ptr<IAudioBackend> first = MakeRtAudioBackend(kRtAudioPulse);
  const std::unique_ptr<IAudioBackend> next = MakeRtAudioBackend(kRtAudioPulse);
  ASSERT_TRUE(first && next);
  std::optional<std::uint32_t> sink;
  for (const std::uint32_t id : first->DeviceIds()) {
    const std::optional<AudioDeviceInfo> device = first->DeviceInfo(id);
    if (device && device->isDefaultOutput) sink = id;
  }
  ASSERT_TRUE(sink);
  const AudioStreamRequest request{*sink, 2, 0, 0, 44100};
  std::uint32_t frames = 512;
  std::atomic<int> firstEnds{0}, nextEnds{0};
  ASSERT_TRUE(first->OpenStream(request, frames, &PlaySilence, &CountEnd, &firstEnds));
  ASSERT_TRUE(first->StartStream());
  first->AbortStream();

  ASSERT_TRUE(next->OpenStream(request, frames, &PlaySilence, &CountEnd, &nextEnds));
  ASSERT_TRUE(next->StartStream());
  server->Kill();
  EXPECT_TRUE(orveltest::WaitFor([&] { return nextEnds.load() > 0; })) << "the end was not reported";
  EXPECT_EQ(firstEnds.load(), 0);
  next->CloseStream();
  first->CloseStream();
}

}  // namespace
