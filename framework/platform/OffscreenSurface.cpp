#include "OffscreenSurface.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "Framebuffer.h"
#include "OffscreenContext.h"

namespace iplug {

std::unique_ptr<OffscreenSurface> OffscreenSurface::Create(int widthPx, int heightPx, bool withStencil) {
  if (widthPx <= 0 || heightPx <= 0) return nullptr;
  std::unique_ptr<OffscreenContext> context = CreateOffscreenContext();
  if (!context) return nullptr;
  std::unique_ptr<OffscreenSurface> surface(new OffscreenSurface(widthPx, heightPx, std::move(context)));
  if (!surface->Init(withStencil)) return nullptr;
  return surface;
}

OffscreenSurface::OffscreenSurface(int widthPx, int heightPx, std::unique_ptr<OffscreenContext> context)
    : mWidth(widthPx), mHeight(heightPx), mContext(std::move(context)) {}

bool OffscreenSurface::Init(bool withStencil) {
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
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

OffscreenSurface::~OffscreenSurface() {
  if (MakeCurrent()) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(2, mRenderbuffers);
    glDeleteFramebuffers(1, &mFramebuffer);
  }
  mContext.reset();  // after the framebuffer it holds
}

bool OffscreenSurface::MakeCurrent() {
  if (!mContext->MakeCurrent()) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
  return true;
}

RgbaImage OffscreenSurface::Read() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffer);
  return ReadFramebuffer(mWidth, mHeight);
}

}  // namespace iplug
