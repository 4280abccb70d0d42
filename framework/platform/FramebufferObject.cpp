#include "FramebufferObject.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "Framebuffer.h"

namespace iplug {

bool FramebufferObject::Create(int widthPx, int heightPx, bool withStencil) {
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
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
  Delete();
  return false;
}

void FramebufferObject::Delete() {
  if (mFramebuffer == 0 && mRenderbuffers[0] == 0 && mRenderbuffers[1] == 0) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteRenderbuffers(2, mRenderbuffers);
  glDeleteFramebuffers(1, &mFramebuffer);
  *this = FramebufferObject();
}

void FramebufferObject::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer); }

RgbaImage FramebufferObject::Read() const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffer);
  return ReadFramebuffer(mWidth, mHeight);
}

void FramebufferObject::CopyToWindow() const { CopyToWindow(0, 0, mWidth, mHeight); }

void FramebufferObject::CopyToWindow(int x, int y, int width, int height) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(x, y, x + width, y + height, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  Bind();
}

}  // namespace iplug
