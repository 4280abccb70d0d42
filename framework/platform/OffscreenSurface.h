#pragma once
// Drawing without a display server: an OpenGL context of its own (EGL on Mesa's surfaceless
// platform; with LIBGL_ALWAYS_SOFTWARE=1 the llvmpipe rasteriser) that draws into a
// framebuffer object of a given size with an 8-bit stencil buffer, read back as RGBA. The
// back end of a screenshot or a golden-image test draws into it like into a window.
// User-interface thread; one thread per surface. Sizes in pixels.
#include <memory>

#include "Framebuffer.h"
#include "RgbaImage.h"

namespace iplug {

class OffscreenSurface {
 public:
  // The surface with its context current and its framebuffer bound. Null when EGL, the
  // context or the framebuffer cannot be made. withStencil false leaves the stencil buffer
  // out (to see what drawing without one does).
  static std::unique_ptr<OffscreenSurface> Create(int widthPx, int heightPx, bool withStencil = true);
  ~OffscreenSurface();
  OffscreenSurface(const OffscreenSurface&) = delete;
  OffscreenSurface& operator=(const OffscreenSurface&) = delete;

  int Width() const { return mTarget.Width(); }
  int Height() const { return mTarget.Height(); }
  // Makes the context current and binds the framebuffer (after another context was used).
  bool MakeCurrent();
  // Everything drawn so far.
  RgbaImage Read();

 private:
  struct Egl;
  OffscreenSurface();
  bool Init(int widthPx, int heightPx, bool withStencil);

  std::unique_ptr<Egl> mEgl;
  FramebufferObject mTarget;
};

}  // namespace iplug
