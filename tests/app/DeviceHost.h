#pragma once
// The standalone host with the product's plug-in on the real device libraries, for the
// tests that run against sound servers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "OrvelNormalizer.h"
#include "PostedTasks.h"
#include "RtDeviceBackends.h"
#include "StandaloneHost.h"
#include "WaitFor.h"

namespace orveltest {

// MIDI on JACK on Linux (the tests' servers), on the Windows multimedia API on Windows.
inline std::unique_ptr<StandaloneHost> MakeDeviceHost(std::unique_ptr<iplug::IPluginBase> plugin = nullptr) {
  if (!plugin) plugin = CreatePluginInstance(iplug::InstanceInfo{});
#ifdef _WIN32
  const std::vector<EMidiSystem> midiSystems = kPlatformMidiSystems;
#else
  const std::vector<EMidiSystem> midiSystems = {kMidiJack};
#endif
  return std::make_unique<StandaloneHost>(std::move(plugin), MakeRtDeviceBackends(midiSystems));
}

// The product's engine behind the host.
inline const LoudnessEngine& EngineOf(StandaloneHost& host) {
  return dynamic_cast<OrvelNormalizer&>(host.Plug().GetPlugin()).GetEngine();
}

// Waits until the engine has processed a few more blocks: the stream is alive.
inline bool AudioFlows(StandaloneHost& host) {
  const auto& counter = EngineOf(host).Snapshot().blockCounter;
  const std::int32_t start = counter.load();
  return WaitFor([&] { return counter.load() - start >= 8; });
}

// After the stream's sound server died: the host has posted the end; run, it closes the
// stream and warns once.
inline void ExpectTheEndHandledOnce(StandaloneHost& host, PostedTasks& posted, const std::vector<std::string>& messages) {
  ASSERT_TRUE(WaitFor([&] { return posted.Size() > 0; })) << "the end was not reported";
  EXPECT_FALSE(host.IsAudioRunning());
  EXPECT_EQ(posted.Run(), 1u);
  EXPECT_EQ(messages, std::vector<std::string>{"Please check the audio settings"});
}

// The host without a sound server: either it plays until kill() ends its server (the end
// handled, once), or no server runs when it starts (the start fails). Either way one warning.
inline void ExpectNoStreamWithoutTheServer(StandaloneHost& host, bool playsFirst, const std::function<void()>& kill,
                                           PostedTasks& posted, const std::vector<std::string>& messages) {
  if (playsFirst) {
    ASSERT_TRUE(host.ApplyAudioSettings());
    ASSERT_TRUE(AudioFlows(host));
    kill();
    ExpectTheEndHandledOnce(host, posted, messages);
  } else {
    EXPECT_FALSE(host.ApplyAudioSettings());
  }
  ASSERT_EQ(messages.size(), 1u);
}

// With the server there (again): the devices listed afresh, the stream starts and runs.
inline void ExpectARefreshedStartToPlay(StandaloneHost& host) {
  host.RefreshAudioDevices();
  ASSERT_TRUE(host.ApplyAudioSettings());
  EXPECT_TRUE(AudioFlows(host));
}

}  // namespace orveltest
