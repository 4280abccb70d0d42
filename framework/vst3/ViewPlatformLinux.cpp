#include "RunLoopEvents.h"
#include "RunLoopTimers.h"
#include "ScreenScale.h"
#include "ViewPlatform.h"

#include <cstring>

namespace iplug {

namespace {

class RunLoopViewLoop final : public ViewLoop {
 public:
  explicit RunLoopViewLoop(Steinberg::Linux::IRunLoop* runLoop) : mTimers(runLoop), mEvents(runLoop) {}
  ITimerFactory& Timers() override { return mTimers; }
  IEventSource& Events() override { return mEvents; }

 private:
  RunLoopTimers mTimers;
  RunLoopEvents mEvents;
};

}  // namespace

bool IsViewPlatformType(Steinberg::FIDString type) {
  return type && std::strcmp(type, Steinberg::kPlatformTypeX11EmbedWindowID) == 0;
}

std::unique_ptr<ViewLoop> MakeViewLoop(Steinberg::IPlugFrame* frame, Steinberg::FUnknown* hostContext) {
  Steinberg::FUnknownPtr<Steinberg::Linux::IRunLoop> fromFrame(frame);
  if (fromFrame) return std::make_unique<RunLoopViewLoop>(fromFrame);
  Steinberg::FUnknownPtr<Steinberg::Linux::IRunLoop> fromContext(hostContext);
  if (fromContext) return std::make_unique<RunLoopViewLoop>(fromContext);
  return nullptr;
}

std::unique_ptr<ITimerFactory> MakeInstanceTimers(Steinberg::FUnknown* hostContext) {
  Steinberg::FUnknownPtr<Steinberg::Linux::IRunLoop> runLoop(hostContext);
  if (!runLoop) return nullptr;
  return std::make_unique<RunLoopTimers>(runLoop);
}

float ScreenScaleForView(std::uintptr_t) { return DefaultScreenScale(); }

}  // namespace iplug
