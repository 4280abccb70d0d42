// The module's exported entry points, each a short shim that lets nothing escape:
// GetPluginFactory, the Linux module hooks ModuleEntry and ModuleExit, and InitDll and
// ExitDll, which count loads and unloads together with them. Any thread.
#include <mutex>

#include "PluginFactory.h"
#include "pluginterfaces/base/ipluginbase.h"

namespace {

std::mutex gLoadLock;
int gLoads = 0;  // entries not yet matched by an exit; guarded by gLoadLock

bool EnterModule() noexcept {
  const std::lock_guard lock(gLoadLock);
  ++gLoads;
  return true;
}

// False, changing nothing, for an exit without a matching entry.
bool ExitModule() noexcept {
  const std::lock_guard lock(gLoadLock);
  if (gLoads == 0) return false;
  --gLoads;
  return true;
}

}  // namespace

extern "C" {

SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory() { return orvelvst3::AcquireFactory(); }

SMTG_EXPORT_SYMBOL bool ModuleEntry(void*) { return EnterModule(); }
SMTG_EXPORT_SYMBOL bool ModuleExit() { return ExitModule(); }

SMTG_EXPORT_SYMBOL bool InitDll() { return EnterModule(); }
SMTG_EXPORT_SYMBOL bool ExitDll() { return ExitModule(); }

}  // extern "C"
