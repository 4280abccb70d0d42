#pragma once
// Drawing without a display server: an OpenGL context of its own (on Linux EGL on Mesa's
// surfaceless platform, with LIBGL_ALWAYS_SOFTWARE=1 the llvmpipe rasteriser; on Windows WGL
// with a hidden window) that draws into a framebuffer object of a given size with an 8-bit
// stencil buffer, read back as RGBA. The back end of a screenshot or a golden-image test
// draws into it like into a window.
// User-interface thread; one thread per surface. Sizes in pixels.
#include <memory>

#include "FramebufferObject.h"
#include "RgbaImage.h"

namespace iplug {

class OffscreenContext;

class OffscreenSurface {
 public:
  // The surface with its context current and its framebuffer bound. Null when the context
  // or the framebuffer cannot be made. withStencil false leaves the stencil buffer
  // out (to see what drawing without one does).
  static std::unique_ptr<OffscreenSurface> Create(int widthPx, int heightPx, bool withStencil = true);
  ~OffscreenSurface();
  OffscreenSurface(const OffscreenSurface&) = delete;
  OffscreenSurface& operator=(const OffscreenSurface&) = delete;

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  // Makes the context current and binds the framebuffer (after another context was used).
  bool MakeCurrent();
  // Everything drawn so far.
  RgbaImage Read();

 private:
  OffscreenSurface(int widthPx, int heightPx, std::unique_ptr<OffscreenContext> context);
  bool Init(bool withStencil);

  int mWidth, mHeight;
  std::unique_ptr<OffscreenContext> mContext;
  FramebufferObject mFramebuffer;
};

}  // namespace iplug
