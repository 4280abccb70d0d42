#pragma once
// Xlib reports protocol errors to one process-wide handler and lost connections to another,
// and the defaults of both end the process; inside a host those handlers may be the host's
// own. While an X11ErrorTrap lives, errors on its connection are kept for it to report and a
// lost connection leaves the process running, and errors on every other connection go on
// to the handlers that were installed before (the host's, or Xlib's). Every new trap puts
// its handlers in front of the ones installed at that moment (a host may have installed its
// own since); the last trap to go puts those back, unless something replaced ours
// meanwhile.
//
// User-interface thread; the handlers themselves may run on any thread that uses Xlib.
#include <memory>
#include <string>

struct _XDisplay;

namespace iplug {

class X11ErrorTrap {
 public:
  // Traps the connection's errors from now on; display must outlive the trap.
  explicit X11ErrorTrap(_XDisplay* display);
  ~X11ErrorTrap();
  X11ErrorTrap(const X11ErrorTrap&) = delete;
  X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

  // The protocol errors trapped since the last call, described for a report ("BadWindow
  // (invalid Window parameter), request 1.0", with a count when there were several);
  // empty when there were none. Errors of requests not yet answered show only after an
  // XSync.
  std::string TakeErrors();
  // Whether the connection to the server was lost (every later call on it does nothing).
  bool ConnectionLost() const;

  struct State;

 private:
  _XDisplay* mDisplay;
  std::unique_ptr<State> mState;
};

}  // namespace iplug
