#pragma once
// The built plug-in module, loaded as a host loads it (Vst3Module.cpp: dlopen of the bundle's
// shared object, then ModuleEntry; ModuleExit and dlclose when the object goes, the module
// staying mapped until the process ends, for readable sanitizer reports. Vst3ModuleWin.cpp:
// LoadLibrary of the bundle's DLL, then InitDll; ExitDll and FreeLibrary when it goes).
#include <string>

#include "pluginterfaces/base/ipluginbase.h"

namespace vst3test {

class Vst3Module {
 public:
  // Loads the module at path; Loaded() tells whether that and its entry succeeded.
  explicit Vst3Module(const std::string& path);
  ~Vst3Module();
  Vst3Module(const Vst3Module&) = delete;
  Vst3Module& operator=(const Vst3Module&) = delete;

  bool Loaded() const { return mHandle && mEntered; }
  // An exported symbol; null when it is not exported.
  void* Symbol(const char* name) const;
  // GetPluginFactory: one reference for the caller.
  Steinberg::IPluginFactory* Factory() const;
  void* Handle() const { return mHandle; }

 private:
  void* mHandle = nullptr;
  bool mEntered = false;
};

}  // namespace vst3test
