#pragma once
// For test programs that open GLX windows under the leak check: Mesa loads its driver for
// the first display that starts GLX and unloads it when the last one closes, leaving some
// of the driver's allocations behind where the leak check finds them without a module to
// name (so no suppression can match them). One connection with GLX started, open for the
// whole run, keeps the driver loaded, and Mesa's GLX library stays mapped to the end (not
// unloaded by the GL dispatch library's own clean-up at exit), so the connection's GLX data
// stays reachable when the leak check runs. Register it once per program:
//   testing::AddGlobalTestEnvironment(new orveltest::MesaDriverStaysLoaded);
#include <dlfcn.h>
#include <gtest/gtest.h>

// Last: Xlib's macros reach nothing above.
#include <GL/glx.h>
#include <X11/Xlib.h>

namespace orveltest {

class MesaDriverStaysLoaded : public testing::Environment {
 public:
  void SetUp() override {
    gConnection = XOpenDisplay(nullptr);
    if (!gConnection) return;
    int count = 0;
    if (GLXFBConfig* configs = glXGetFBConfigs(gConnection, DefaultScreen(gConnection), &count)) XFree(configs);
    dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);  // already loaded: only pinned
  }
  static inline Display* gConnection = nullptr;  // never closed
};

}  // namespace orveltest
