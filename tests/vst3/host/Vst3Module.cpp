#include "Vst3Module.h"

#include <dlfcn.h>

namespace vst3test {

Vst3Module::Vst3Module(const std::string& path) {
  // Kept mapped after dlclose, so that sanitizer reports at exit can still name its functions.
  mHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!mHandle) return;
  if (auto* entry = reinterpret_cast<bool (*)(void*)>(Symbol("ModuleEntry"))) mEntered = entry(mHandle);
}

Vst3Module::~Vst3Module() {
  if (!mHandle) return;
  if (auto* exit = reinterpret_cast<bool (*)()>(Symbol("ModuleExit")); exit && mEntered) exit();
  dlclose(mHandle);
}

void* Vst3Module::Symbol(const char* name) const { return mHandle ? dlsym(mHandle, name) : nullptr; }

Steinberg::IPluginFactory* Vst3Module::Factory() const {
  auto* get = reinterpret_cast<GetFactoryProc>(Symbol("GetPluginFactory"));
  return get ? get() : nullptr;
}

}  // namespace vst3test
