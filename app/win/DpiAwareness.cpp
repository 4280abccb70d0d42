#include "DpiAwareness.h"

#include "Win32Api.h"

namespace {

using SetDpiAwarenessFn = BOOL(WINAPI*)(HANDLE context);
// DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2.
const auto kPerMonitorAwareV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));

SetDpiAwarenessFn LookUpSetDpiAwareness() {
  const HMODULE user32 = ::LoadLibraryW(L"user32.dll");
  if (!user32) return nullptr;
  // Through a function type without parameters, which any function pointer may be cast to.
  return reinterpret_cast<SetDpiAwarenessFn>(
      reinterpret_cast<void (*)()>(::GetProcAddress(user32, "SetProcessDpiAwarenessContext")));
}

}  // namespace

void BecomePerMonitorDpiAware() {
  static const SetDpiAwarenessFn setDpiAwareness = LookUpSetDpiAwareness();
  if (setDpiAwareness) setDpiAwareness(kPerMonitorAwareV2);
}
