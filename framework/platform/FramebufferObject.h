#pragma once
// A framebuffer object in the current OpenGL context: RGBA colour with depth and, as NanoVG
// needs, an 8-bit stencil buffer. Off-screen surfaces draw into one; the Windows editor
// window draws into one and copies it to its window at every frame, so the frame's pixels
// stay there for the next one. It holds plain OpenGL names: Create and Delete run with the
// context it belongs to current, and nothing happens to it without them.
// User-interface thread. Sizes in pixels.
#include "RgbaImage.h"

namespace iplug {

class FramebufferObject {
 public:
  // Makes it in the current context (deleting it first when it was made before) and binds
  // it for drawing and reading. False, with nothing left made, when the driver refuses it or
  // the size is 0 or less. withStencil false leaves the stencil buffer out (to see what
  // drawing without one does).
  bool Create(int widthPx, int heightPx, bool withStencil = true);
  // Deletes it in the current context, which must be the one it was made in; nothing when it
  // was not made.
  void Delete();
  bool Made() const { return mFramebuffer != 0; }

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  // Binds it for drawing and reading.
  void Bind() const;
  // Everything drawn into it so far.
  RgbaImage Read() const;
  // Copies its pixels, or those of the rectangle (pixels from the lower left, as OpenGL
  // counts them), to the default framebuffer's back buffer (the window's), then binds it
  // again. The scissor test must be off.
  void CopyToWindow() const;
  void CopyToWindow(int x, int y, int width, int height) const;

 private:
  int mWidth = 0, mHeight = 0;
  unsigned mFramebuffer = 0;
  unsigned mRenderbuffers[2] = {0, 0};  // colour; depth and stencil
};

}  // namespace iplug
