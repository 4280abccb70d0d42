#pragma once
// A standalone host on fake device libraries and a recording plug-in, in a fresh home folder.
// What the host posts to the user-interface thread waits until the test runs it.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "AppTestPlugin.h"
#include "FakeDevices.h"
#include "PostedTasks.h"
#include "StandaloneHost.h"
#include "TempHome.h"

// A record in a failed check: its 13 fields, names quoted and escaped.
inline void PrintTo(const DeviceSettings& s, std::ostream* out) {
  *out << "{driver " << s.mDriverType << ", in " << testing::PrintToString(s.mAudioInputDevice) << ", out "
       << testing::PrintToString(s.mAudioOutputDevice) << ", channels " << s.mInputLeftChannel << ' '
       << s.mInputRightChannel << ' ' << s.mOutputLeftChannel << ' ' << s.mOutputRightChannel << ", buffer "
       << s.mBufferSize << ", sr " << s.mSampleRate << ", MIDI in " << testing::PrintToString(s.mMidiInputDevice)
       << " channel " << s.mMidiInputChannel << ", MIDI out " << testing::PrintToString(s.mMidiOutputDevice)
       << " channel " << s.mMidiOutputChannel << '}';
}

namespace orveltest {

class HostFixture {
 public:
  HostFixture() { MakeHost(); }

  // Replaces the host by a new one on the same fakes (the old one shuts down first).
  void MakeHost() {
    host.reset();
    auto plugin = std::make_unique<AppTestPlugin>();
    plug = plugin.get();
    host = std::make_unique<StandaloneHost>(std::move(plugin), std::make_unique<FakeDeviceBackends>(devices));
    host->SetPostFunc([this](std::function<void()> task) { posted.Push(std::move(task)); });
  }

  std::filesystem::path SettingsFile() const { return home.ConfigHome() / "OrvelNormalizer" / "settings.ini"; }

  TempHome home;
  std::shared_ptr<FakeDevices> devices = std::make_shared<FakeDevices>();
  AppTestPlugin* plug = nullptr;
  PostedTasks posted;
  std::unique_ptr<StandaloneHost> host;  // last: gone before what it posts to
};

}  // namespace orveltest
