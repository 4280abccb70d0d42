#pragma once
// What the embedding side (a VST3 host's view, the standalone program's main window) hands
// to the editor when it opens it: the window to open in, the loop that drives the editor's
// timers and event watches, and the scale. The factory and the source must outlive the
// editor. User-interface thread.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace iplug {

class ITimerFactory;
class IEventSource;

struct EditorWindowHost {
  // The native window to open in: an X window id (0 for the screen's root), or an HWND.
  std::uintptr_t parent = 0;
  ITimerFactory* timers = nullptr;
  IEventSource* events = nullptr;
  // Pixels per editor unit of the screen; 0 takes the display's own (X11: Xft.dpi / 96, 1 when
  // unset; Windows: the parent window's DPI / 96).
  float screenScale = 0.0f;
};

// The pixels that a length in editor units covers at a scale (pixels per unit): rounded,
// at least 1. Window sizes are made with it.
inline int ScaledPixels(int units, float scale) {
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(units) * scale)));
}

}  // namespace iplug
