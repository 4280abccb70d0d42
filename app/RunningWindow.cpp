#include "RunningWindow.h"

#include <optional>
#include <string>

#include "X11ErrorTrap.h"

// Last: Xlib's macros reach nothing of ours.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Window managers put each top-level window into a frame of their own.
constexpr int kMaxFrameDepth = 3;

// The window's title: _NET_WM_NAME (UTF-8), else WM_NAME.
std::optional<std::string> TitleOf(Display* display, ::Window window) {
  const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
          Success &&
      data) {
    std::optional<std::string> title;
    if (type == utf8 && format == 8) title.emplace(reinterpret_cast<const char*>(data), count);
    XFree(data);
    if (title) return title;
  }
  XTextProperty name{};
  if (XGetWMName(display, window, &name) == 0 || !name.value) return std::nullopt;
  std::optional<std::string> title;
  if (name.format == 8) title.emplace(reinterpret_cast<const char*>(name.value), name.nitems);
  XFree(name.value);
  return title;
}

// The first window at most depth levels below parent whose title is title.
::Window FindTitled(Display* display, ::Window parent, std::string_view title, int depth) {
  ::Window root = 0, parentOfParent = 0;
  ::Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, parent, &root, &parentOfParent, &children, &count) == 0) return 0;
  ::Window found = 0;
  for (unsigned int i = count; i-- > 0 && !found;) {  // topmost first
    // Not the input-only windows that toolkits keep for themselves, nor popup menus (GTK's
    // client leader and menus carry the program's name).
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) == 0 || attributes.c_class == InputOnly ||
        attributes.override_redirect)
      continue;
    const std::optional<std::string> name = TitleOf(display, children[i]);
    if (name && *name == title) found = children[i];
  }
  for (unsigned int i = count; i-- > 0 && !found && depth > 1;)
    found = FindTitled(display, children[i], title, depth - 1);
  if (children) XFree(children);
  return found;
}

void Activate(Display* display, ::Window window) {
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = window;
  message.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
  message.xclient.format = 32;
  message.xclient.data.l[0] = 1;  // from an application
  message.xclient.data.l[1] = CurrentTime;
  const ::Window root = DefaultRootWindow(display);
  XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
  XMapRaised(display, window);
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable)
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
  XSync(display, False);
}

}  // namespace

bool RaiseWindowTitled(std::string_view title) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  bool found = false;
  {
    iplug::X11ErrorTrap errors(display);  // a window that goes away meanwhile is no failure
    if (const ::Window window = FindTitled(display, DefaultRootWindow(display), title, kMaxFrameDepth)) {
      Activate(display, window);
      found = true;
    }
    XSync(display, False);
    errors.TakeErrors();
  }
  XCloseDisplay(display);
  return found;
}
