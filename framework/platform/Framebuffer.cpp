#include "Framebuffer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

namespace iplug {

bool FramebufferObject::Make(int widthPx, int heightPx, bool withStencil) {
  Delete();
  if (widthPx <= 0 || heightPx <= 0) return false;
  mWidth = widthPx;
  mHeight = heightPx;
  glGenFramebuffers(1, &mFramebuffer);
  glGenRenderbuffers(2, mRenderbuffers);
  glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, mRenderbuffers[0]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, mWidth, mHeight);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, mRenderbuffers[0]);
  glBindRenderbuffer(GL_RENDERBUFFER, mRenderbuffers[1]);
  glRenderbufferStorage(GL_RENDERBUFFER, withStencil ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24, mWidth, mHeight);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, withStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                            GL_RENDERBUFFER, mRenderbuffers[1]);
  if (mFramebuffer != 0 && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
  Delete();
  return false;
}

void FramebufferObject::Delete() {
  if (mFramebuffer == 0 && mRenderbuffers[0] == 0 && mRenderbuffers[1] == 0) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteRenderbuffers(2, mRenderbuffers);
  glDeleteFramebuffers(1, &mFramebuffer);
  mFramebuffer = 0;
  mRenderbuffers[0] = mRenderbuffers[1] = 0;
  mWidth = mHeight = 0;
}

void FramebufferObject::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer); }

void FramebufferObject::CopyToWindow() const { CopyToWindow(0, 0, mWidth, mHeight); }

void FramebufferObject::CopyToWindow(int x, int y, int width, int height) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(x, y, x + width, y + height, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

RgbaImage FramebufferObject::Read() const {
  Bind();
  return ReadFramebuffer(mWidth, mHeight);
}

RgbaImage ReadFramebuffer(int widthPx, int heightPx) {
  RgbaImage image;
  if (widthPx <= 0 || heightPx <= 0) return image;
  image.width = widthPx;
  image.height = heightPx;
  const std::size_t row = 4 * static_cast<std::size_t>(widthPx);
  image.pixels.resize(row * static_cast<std::size_t>(heightPx));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, widthPx, heightPx, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  for (std::size_t top = 0, bottom = static_cast<std::size_t>(heightPx) - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(image.pixels.begin() + static_cast<std::ptrdiff_t>(top * row),
                     image.pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                     image.pixels.begin() + static_cast<std::ptrdiff_t>(bottom * row));
  return image;
}

}  // namespace iplug
