#pragma once
// A standalone host on fake device libraries and a recording plug-in, in a fresh home folder.
#include <memory>

#include "AppTestPlugin.h"
#include "FakeDevices.h"
#include "StandaloneHost.h"
#include "TempHome.h"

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
  }

  std::filesystem::path SettingsFile() const { return home.ConfigHome() / "OrvelNormalizer" / "settings.ini"; }

  TempHome home;
  std::shared_ptr<FakeDevices> devices = std::make_shared<FakeDevices>();
  AppTestPlugin* plug = nullptr;
  std::unique_ptr<StandaloneHost> host;
};

}  // namespace orveltest
