#pragma once
// What the embedding side (a VST3 host's view, the standalone program's main window) hands
// to the editor when it opens it: the window to open in, the loop that drives the editor's
// timers and event watches, and the scale. The factory and the source must outlive the
// editor. User-interface thread.
namespace iplug {

class ITimerFactory;
class IEventSource;

struct EditorWindowHost {
  unsigned long parent = 0;  // the native window to open in (an X window id); 0 for the screen's root
  ITimerFactory* timers = nullptr;
  IEventSource* events = nullptr;
  // Pixels per editor unit of the screen; 0 takes the display's own (Xft.dpi / 96, 1 when unset).
  float screenScale = 0.0f;
};

}  // namespace iplug
