#pragma once
// X errors on the editor's own X connections. Xlib's default error handler ends the
// process, and a host shares its process with the editor: while a connection is trapped
// here, errors on it are recorded instead (the window checks them), and errors on every
// other connection (the host's) go on to the handler installed before, so the host keeps
// its own behaviour. The handler is installed when the first connection is trapped and put
// back when the last one goes, unless something else replaced it meanwhile.
//
// Trapping and releasing on the user-interface thread; errors may arrive on any thread.
struct _XDisplay;

namespace iplug {

class X11ErrorTrap {
 public:
  // The connection must stay open until the trap is destroyed: destroy it after closing
  // the connection, so that errors met while closing are caught too.
  explicit X11ErrorTrap(_XDisplay* display);
  ~X11ErrorTrap();
  X11ErrorTrap(const X11ErrorTrap&) = delete;
  X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;

  // The code of the first error on the connection since it was trapped, 0 for none. Errors
  // arrive with the replies: call XSync first to see those of every request made so far.
  int FirstError() const;

 private:
  _XDisplay* mDisplay;
};

}  // namespace iplug
