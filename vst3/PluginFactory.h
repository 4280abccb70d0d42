#pragma once
// The module's plug-in factory (IPluginFactory3) with its one class, and the module's
// factory pointer. Any thread: handing the factory out and its final release take the same
// lock, so a factory whose last reference is going is never handed out again.
#include "pluginterfaces/base/ipluginbase.h"

namespace orvelvst3 {

// The module's factory with one reference for the caller: the living one, or a new one
// when none lives. Null when out of memory.
Steinberg::IPluginFactory* AcquireFactory() noexcept;

}  // namespace orvelvst3
