#include "X11Errors.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include <X11/Xlib.h>

namespace iplug {

namespace {

struct Trapped {
  Display* display;
  int firstError;
};

// Guards the list and the handler that was installed before ours.
std::mutex gLock;
std::vector<Trapped> gTrapped;
XErrorHandler gPrevious = nullptr;

int OnError(Display* display, XErrorEvent* event) {
  // A handler installed after ours that passes errors back to ours would loop.
  thread_local bool forwarding = false;
  if (forwarding) return 0;
  XErrorHandler previous = nullptr;
  {
    const std::lock_guard lock(gLock);
    for (Trapped& t : gTrapped) {
      if (t.display != display) continue;
      if (t.firstError == 0) t.firstError = event->error_code;
      return 0;
    }
    previous = gPrevious;
  }
  if (!previous) return 0;
  forwarding = true;
  const int result = previous(display, event);
  forwarding = false;
  return result;
}

}  // namespace

X11ErrorTrap::X11ErrorTrap(Display* display) : mDisplay(display) {
  const std::lock_guard lock(gLock);
  if (gTrapped.empty()) {
    const XErrorHandler previous = XSetErrorHandler(OnError);
    if (previous != OnError) gPrevious = previous;
  }
  gTrapped.push_back({display, 0});
}

X11ErrorTrap::~X11ErrorTrap() {
  const std::lock_guard lock(gLock);
  std::erase_if(gTrapped, [this](const Trapped& t) { return t.display == mDisplay; });
  if (!gTrapped.empty()) return;
  // Ours goes unless another handler took its place after it: that one stays, and ours,
  // which it may still call, keeps passing errors on.
  const XErrorHandler current = XSetErrorHandler(gPrevious);
  if (current != OnError) XSetErrorHandler(current);
}

int X11ErrorTrap::FirstError() const {
  const std::lock_guard lock(gLock);
  const auto it = std::find_if(gTrapped.begin(), gTrapped.end(), [this](const Trapped& t) { return t.display == mDisplay; });
  return it != gTrapped.end() ? it->firstError : 0;
}

}  // namespace iplug
