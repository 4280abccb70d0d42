#pragma once
// A standalone host on fake device libraries and a recording plug-in, in a fresh home folder.
// What the host posts to the user-interface thread waits until the test runs it.
#include <memory>

#include "AppTestPlugin.h"
#include "FakeDevices.h"
#include "PostedTasks.h"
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
