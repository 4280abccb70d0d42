#include "ScreenScale.h"

#include <charconv>
#include <cstring>

#include <X11/Xlib.h>
#include <X11/Xresource.h>

namespace iplug {

float ScreenScaleOf(Display* display) {
  const char* resources = XResourceManagerString(display);
  if (!resources) return 1.0f;
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources);
  if (!database) return 1.0f;
  float scale = 1.0f;
  char* type = nullptr;
  XrmValue value{};
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) == True && value.addr) {
    // A decimal point whatever the locale.
    double dpi = 0.0;
    const char* text = value.addr;
    const std::from_chars_result read = std::from_chars(text, text + strnlen(text, value.size), dpi);
    if (read.ec == std::errc() && dpi >= 48.0 && dpi <= 960.0) scale = static_cast<float>(dpi / 96.0);
  }
  XrmDestroyDatabase(database);
  return scale;
}

float DefaultScreenScale() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1.0f;
  const float scale = ScreenScaleOf(display);
  XCloseDisplay(display);
  return scale;
}

}  // namespace iplug
