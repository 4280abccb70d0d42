#pragma once
// What the VST3 layer needs of the platform, one file per platform (ViewPlatformLinux.cpp,
// ViewPlatformWin.cpp): the editor view's platform type, the loop that drives the editor's
// timers and watches while a view is attached, the loop of the plug-in's idle timer from
// initialize to terminate, and the screen's scale for the view's window.
//
// Linux: the view takes X11 window ids; both loops are the host's run loop
// (Steinberg::Linux::IRunLoop), the view's from its frame, else from the host context; the
// scale is the display's (Xft.dpi / 96). Windows: the view takes HWNDs; the view's loop is
// Win32 timers on the user-interface thread's message loop (Win32Loop) and the instance has
// none of its own, so the idle timer runs on the view's while the editor is open; the scale
// is the window's DPI / 96. User-interface thread.
#include <cstdint>
#include <memory>

#include "IEventSource.h"
#include "ITimer.h"
#include "pluginterfaces/gui/iplugview.h"

namespace iplug {

// The loop a view's editor runs on while the view is attached.
class ViewLoop {
 public:
  virtual ~ViewLoop() = default;
  virtual ITimerFactory& Timers() = 0;
  virtual IEventSource& Events() = 0;
};

// Whether the view takes windows of this platform type.
bool IsViewPlatformType(Steinberg::FIDString type);

// The loop for a view attached with this frame (may be null) in an instance initialised with
// this host context (may be null); null when there is none.
std::unique_ptr<ViewLoop> MakeViewLoop(Steinberg::IPlugFrame* frame, Steinberg::FUnknown* hostContext);

// The loop that runs the plug-in's idle timer from initialize to terminate; null when there
// is none (the view's loop runs it while the editor is open).
std::unique_ptr<ITimerFactory> MakeInstanceTimers(Steinberg::FUnknown* hostContext);

// Pixels per editor unit on the screen that shows the window (0: before the view is attached).
float ScreenScaleForView(std::uintptr_t window);

}  // namespace iplug
