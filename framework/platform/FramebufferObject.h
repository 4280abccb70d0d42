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
  // Makes it in the current context and binds it for drawing and reading. False, with
  // nothing left made, when the driver refuses it. withStencil false leaves the stencil
  // buffer out (to see what drawing without one does).
  bool Create(int widthPx, int heightPx, bool withStencil = true);
  // Deletes it in the current context, which must be the one it was made in.
  void Delete();

  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  // Binds it for drawing and reading.
  void Bind() const;
  // Everything drawn into it so far.
  RgbaImage Read() const;
  // Copies its pixels to the default framebuffer's back buffer (the window's), then binds it
  // again.
  void CopyToWindow() const;

 private:
  int mWidth = 0, mHeight = 0;
  unsigned mFramebuffer = 0;
  unsigned mRenderbuffers[2] = {0, 0};  // colour; depth and stencil
};

}  // namespace iplug
