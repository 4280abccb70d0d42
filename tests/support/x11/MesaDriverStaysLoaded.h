#pragma once
// For test programs that open GLX windows under the leak check: Mesa loads its driver for
// the first display that starts GLX and unloads it when the last one closes, leaving some
// of the driver's allocations behind where the leak check finds them without a module to
// name (so no suppression can match them). One connection with GLX started, open for the
// whole run, keeps the driver loaded. Register it once per program:
//   testing::AddGlobalTestEnvironment(new orveltest::MesaDriverStaysLoaded);
#include <gtest/gtest.h>

// Last: Xlib's macros reach nothing above.
#include <GL/glx.h>
#include <X11/Xlib.h>

namespace orveltest {

class MesaDriverStaysLoaded : public testing::Environment {
 public:
  void SetUp() override {
    Display* connection = XOpenDisplay(nullptr);  // never closed
    if (!connection) return;
    int count = 0;
    if (GLXFBConfig* configs = glXGetFBConfigs(connection, DefaultScreen(connection), &count)) XFree(configs);
  }
};

}  // namespace orveltest
