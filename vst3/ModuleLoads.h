#pragma once
// The module's count of loads, shared by every entry point that a host calls when it loads
// or unloads the module (InitDll and ExitDll everywhere, ModuleEntry and ModuleExit on
// Linux). Any thread.
namespace orvelvst3 {

// Counts one load; true.
bool EnterModule() noexcept;
// Counts one unload; false, changing nothing, for an exit without a matching entry.
bool ExitModule() noexcept;

}  // namespace orvelvst3
