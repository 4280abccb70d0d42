#pragma once
// Off-screen framebuffers and reading drawn frames back from OpenGL: the canvas an editor
// window keeps its pixels in, and the basis of screenshots and golden images. User-interface
// thread, with the drawing context current.
#include "RgbaImage.h"

namespace iplug {

// A framebuffer object of its own size in pixels: RGBA colour, depth and, when asked, an
// 8-bit stencil buffer. A plain handle: Make and Delete in the context it belongs to.
class FramebufferObject {
 public:
  // Makes it in the current context (Delete first when it was made before); false, and
  // nothing made, when the context cannot make it complete or the size is 0 or less.
  bool Make(int widthPx, int heightPx, bool withStencil = true);
  // Deletes it; nothing when it was not made. Its context must be current.
  void Delete();
  bool Made() const { return mFramebuffer != 0; }
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }

  // Binds it for drawing and reading.
  void Bind() const;
  // Copies its pixels, or those of the rectangle (pixels from the lower left, as OpenGL
  // counts them), into the window's framebuffer (0), which stays bound for drawing and
  // reading. The scissor test must be off.
  void CopyToWindow() const;
  void CopyToWindow(int x, int y, int width, int height) const;
  // Everything drawn into it; it stays bound.
  RgbaImage Read() const;

 private:
  unsigned mFramebuffer = 0;
  unsigned mRenderbuffers[2] = {0, 0};  // colour; depth and stencil
  int mWidth = 0, mHeight = 0;
};

// The lower-left widthPx x heightPx pixels of the framebuffer bound for reading, turned
// upright (OpenGL's rows run bottom to top). Empty for a size of 0 or less.
RgbaImage ReadFramebuffer(int widthPx, int heightPx);

}  // namespace iplug
