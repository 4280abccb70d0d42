// The module's exported entry points on every platform, each a short shim that lets nothing
// escape: GetPluginFactory, and InitDll and ExitDll, which count loads and unloads (on Linux
// together with ModuleEntry and ModuleExit, ModuleEntryLinux.cpp). Any thread.
#include <mutex>

#include "ModuleLoads.h"
#include "PluginFactory.h"
#include "pluginterfaces/base/ipluginbase.h"

namespace orvelvst3 {

namespace {

std::mutex gLoadLock;
int gLoads = 0;  // entries not yet matched by an exit; guarded by gLoadLock

}  // namespace

bool EnterModule() noexcept {
  const std::lock_guard lock(gLoadLock);
  ++gLoads;
  return true;
}

bool ExitModule() noexcept {
  const std::lock_guard lock(gLoadLock);
  if (gLoads == 0) return false;
  --gLoads;
  return true;
}

}  // namespace orvelvst3

extern "C" {

SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory() { return orvelvst3::AcquireFactory(); }

SMTG_EXPORT_SYMBOL bool InitDll() { return orvelvst3::EnterModule(); }
SMTG_EXPORT_SYMBOL bool ExitDll() { return orvelvst3::ExitModule(); }

}  // extern "C"
