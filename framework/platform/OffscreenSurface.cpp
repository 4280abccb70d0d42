#include "OffscreenSurface.h"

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

bool OffscreenSurface::Init(bool withStencil) { return mFramebuffer.Create(mWidth, mHeight, withStencil); }

OffscreenSurface::~OffscreenSurface() {
  if (MakeCurrent()) mFramebuffer.Delete();
  mContext.reset();  // after the framebuffer it holds
}

bool OffscreenSurface::MakeCurrent() {
  if (!mContext->MakeCurrent()) return false;
  mFramebuffer.Bind();
  return true;
}

RgbaImage OffscreenSurface::Read() { return mFramebuffer.Read(); }

}  // namespace iplug
