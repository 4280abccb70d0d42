// The standalone host on a PulseAudio server of its own (null sink): a stream opens and runs.
// The server's timing is irregular here, so nothing is measured.
#include <gtest/gtest.h>

#include "DeviceHost.h"
#include "ServerProcess.h"
#include "TempHome.h"

namespace {

TEST(PulseAudio, TheDefaultDeviceOpensAStreamThatRuns) {
  if (!orveltest::ServerProcess::Installed("pulseaudio")) GTEST_SKIP() << "pulseaudio is not installed";
  orveltest::TempHome home;
  orveltest::PulseServer server;
  if (!server.Ready()) GTEST_SKIP() << "no PulseAudio server can run here (see pulseaudio.log in TMPDIR)";

  std::unique_ptr<StandaloneHost> host = orveltest::MakeDeviceHost();
  std::vector<std::string> messages;
  host->SetMessageFunc([&](const std::string& text, const std::string&) { messages.push_back(text); });
  ASSERT_TRUE(host->Initialize());
  ASSERT_TRUE(host->ApplyAudioSettings());  // "Default Device" is no device: the default is taken
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(host->Settings().mAudioOutputDevice, host->AudioDeviceDisplayName(host->AudioOutputDeviceIds().at(0)));
  EXPECT_TRUE(host->IsAudioRunning());
  EXPECT_TRUE(orveltest::AudioFlows(*host));
  host.reset();
}

}  // namespace
