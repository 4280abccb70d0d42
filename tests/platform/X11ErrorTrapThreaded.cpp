// The error trap's handlers are process-wide: while the user-interface thread opens and
// closes trapped connections, a host thread's errors on its own connection keep reaching
// the host's handler, each once, and none of the trapped ones do. Runs on an X server of
// its own (the test's command starts Xvfb through xvfb-run).
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <thread>

#include "X11ErrorTrap.h"

// Last: Xlib's macros reach nothing above.
#include <X11/Xlib.h>

namespace {

std::atomic<Display*> gHostDisplay{nullptr};
std::atomic<int> gHostErrors{0};
std::atomic<int> gStrayErrors{0};  // errors of other connections that reached the host

int HostHandler(Display* display, XErrorEvent*) {
  (display == gHostDisplay.load() ? gHostErrors : gStrayErrors).fetch_add(1);
  return 0;
}

// A window id that names no window any more.
Window GoneWindow(Display* display) {
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(display, window);
  XSync(display, False);
  return window;
}

TEST(X11ErrorTrapThreaded, AHostThreadsErrorsReachTheHostWhileTrapsComeAndGo) {
  ASSERT_TRUE(XInitThreads());  // before any other Xlib call, as a threaded host does
  Display* host = XOpenDisplay(nullptr);
  ASSERT_NE(host, nullptr) << "no X display: run under xvfb-run";
  gHostDisplay = host;
  const XErrorHandler before = XSetErrorHandler(HostHandler);
  const Window hostGone = GoneWindow(host);

  constexpr int kRounds = 40;
  std::latch start(2);
  std::thread hostThread([&] {
    start.arrive_and_wait();
    for (int i = 0; i < kRounds; ++i) {
      XMapWindow(host, hostGone);
      XSync(host, False);
    }
  });

  start.arrive_and_wait();
  int trapped = 0;
  for (int i = 0; i < kRounds; ++i) {
    Display* editor = XOpenDisplay(nullptr);
    ASSERT_NE(editor, nullptr);
    {
      iplug::X11ErrorTrap trap(editor);
      XMapWindow(editor, GoneWindow(editor));
      XSync(editor, False);
      trapped += trap.TakeErrors().find("BadWindow") != std::string::npos;
    }
    XCloseDisplay(editor);
  }
  hostThread.join();

  EXPECT_EQ(trapped, kRounds);
  EXPECT_EQ(gHostErrors.load(), kRounds);
  EXPECT_EQ(gStrayErrors.load(), 0);
  EXPECT_EQ(XSetErrorHandler(before), HostHandler);  // put back with the last trap
  XCloseDisplay(host);
}

}  // namespace
