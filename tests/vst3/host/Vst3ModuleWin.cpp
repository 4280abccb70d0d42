#include <string>

#include "Vst3Module.h"

#include "Win32Api.h"

namespace vst3test {

namespace {

// A UTF-8 path of ASCII and '/' separators as Windows writes it (a path from the build tree,
// under Wine on its Unix-named drive).
std::wstring WindowsPath(const std::string& path) {
  std::wstring wide;
  for (const char c : path) wide.push_back(c == '/' ? L'\\' : static_cast<wchar_t>(c));
  return wide;
}

}  // namespace

Vst3Module::Vst3Module(const std::string& path) {
  mHandle = ::LoadLibraryW(WindowsPath(path).c_str());
  if (!mHandle) return;
  if (auto* init = reinterpret_cast<bool (*)()>(Symbol("InitDll"))) mEntered = init();
}

Vst3Module::~Vst3Module() {
  if (!mHandle) return;
  if (auto* exit = reinterpret_cast<bool (*)()>(Symbol("ExitDll")); exit && mEntered) exit();
  ::FreeLibrary(static_cast<HMODULE>(mHandle));
}

void* Vst3Module::Symbol(const char* name) const {
  if (!mHandle) return nullptr;
  // Through a function type without parameters, which any function pointer may be cast to.
  return reinterpret_cast<void*>(reinterpret_cast<void (*)()>(::GetProcAddress(static_cast<HMODULE>(mHandle), name)));
}

Steinberg::IPluginFactory* Vst3Module::Factory() const {
  auto* get = reinterpret_cast<GetFactoryProc>(Symbol("GetPluginFactory"));
  return get ? get() : nullptr;
}

}  // namespace vst3test
