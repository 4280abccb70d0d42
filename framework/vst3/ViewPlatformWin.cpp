#include <cstring>

#include "ViewPlatform.h"
#include "Win32Loop.h"
#include "Win32Window.h"

namespace iplug {

namespace {

class Win32ViewLoop final : public ViewLoop {
 public:
  explicit Win32ViewLoop(std::unique_ptr<Win32Loop> loop) : mLoop(std::move(loop)) {}
  ITimerFactory& Timers() override { return *mLoop; }
  IEventSource& Events() override { return *mLoop; }

 private:
  std::unique_ptr<Win32Loop> mLoop;
};

}  // namespace

bool IsViewPlatformType(Steinberg::FIDString type) {
  return type && std::strcmp(type, Steinberg::kPlatformTypeHWND) == 0;
}

std::unique_ptr<ViewLoop> MakeViewLoop(Steinberg::IPlugFrame*, Steinberg::FUnknown*) {
  std::unique_ptr<Win32Loop> loop = Win32Loop::Create();
  if (!loop) return nullptr;
  return std::make_unique<Win32ViewLoop>(std::move(loop));
}

std::unique_ptr<ITimerFactory> MakeInstanceTimers(Steinberg::FUnknown*) { return nullptr; }

float ScreenScaleForView(std::uintptr_t window) { return DpiScaleOf(reinterpret_cast<HWND>(window)); }

}  // namespace iplug
