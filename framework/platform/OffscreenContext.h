#pragma once
// The platform's OpenGL context for drawing off screen, behind OffscreenSurface: EGL on Mesa's
// surfaceless platform on Linux (OffscreenSurfaceEgl.cpp), WGL with a hidden window on Windows
// (OffscreenSurfaceWgl.cpp). It draws into a framebuffer object only, never into a window.
// One thread per context.
#include <memory>

namespace iplug {

class OffscreenContext {
 public:
  virtual ~OffscreenContext() = default;
  // Makes the context current on this thread.
  virtual bool MakeCurrent() = 0;
};

// A new context, current on this thread, with the OpenGL 2 functions and framebuffer
// objects; null when none can be made.
std::unique_ptr<OffscreenContext> CreateOffscreenContext();

}  // namespace iplug
