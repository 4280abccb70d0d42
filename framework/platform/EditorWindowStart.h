#pragma once
// How every platform's editor window is made (IGraphicsLinux, IGraphicsWin): the sizes and
// the embedding side's loop are checked first, then the window is made and started, and a
// failure's reason goes to standard error instead of an exception. User-interface thread.
#include <exception>
#include <iostream>

#include "EditorWindowHost.h"

namespace iplug::igraphics {

// Whether an editor window of these sizes can be made for the embedding side at all: it
// gives a timer factory and an event source, and sizes, frame rate and scale are positive.
inline bool CanMakeEditorWindow(int width, int height, int fps, float scale, const EditorWindowHost& host) {
  return host.timers && host.events && width > 0 && height > 0 && fps > 0 && scale > 0.0f;
}

// The window that make returns, made and started (make throws, with the reason, when it
// cannot); null, with the reason on standard error, when make throws.
template <class Make>
auto MakeEditorWindowOrReport(Make&& make) noexcept -> decltype(make()) {
  try {
    return make();
  } catch (const std::exception& e) {
    std::cerr << "Editor window: " << e.what() << ".\n";
  } catch (...) {
    std::cerr << "Editor window: it cannot be made.\n";
  }
  return nullptr;
}

}  // namespace iplug::igraphics
