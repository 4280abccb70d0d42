#include "OffscreenSurface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace iplug {
namespace {

// The surfaceless display, initialised at first use and kept for the rest of the process:
// EGL has one connection to it per process, so terminating it would end it for every
// surface, and terminating unloads Mesa's driver, which leaves its caches behind.
EGLDisplay SurfacelessDisplay() {
  static const EGLDisplay display = [] {
    const EGLDisplay d = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    return d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr) ? d : EGL_NO_DISPLAY;
  }();
  return display;
}

}  // namespace

struct OffscreenSurface::Egl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
};

std::unique_ptr<OffscreenSurface> OffscreenSurface::Create(int widthPx, int heightPx, bool withStencil) {
  if (widthPx <= 0 || heightPx <= 0) return nullptr;
  std::unique_ptr<OffscreenSurface> surface(new OffscreenSurface());
  if (!surface->Init(widthPx, heightPx, withStencil)) return nullptr;
  return surface;
}

OffscreenSurface::OffscreenSurface() : mEgl(std::make_unique<Egl>()) {}

bool OffscreenSurface::Init(int widthPx, int heightPx, bool withStencil) {
  mEgl->display = SurfacelessDisplay();
  if (mEgl->display == EGL_NO_DISPLAY) return false;
  // Desktop OpenGL without a config or a surface (EGL_KHR_no_config_context,
  // EGL_KHR_surfaceless_context, both in Mesa).
  if (!eglBindAPI(EGL_OPENGL_API)) return false;
  mEgl->context = eglCreateContext(mEgl->display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
  if (mEgl->context == EGL_NO_CONTEXT) return false;
  if (!eglMakeCurrent(mEgl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, mEgl->context)) return false;
  return mTarget.Make(widthPx, heightPx, withStencil);
}

OffscreenSurface::~OffscreenSurface() {
  if (mEgl->context == EGL_NO_CONTEXT) return;
  if (MakeCurrent()) mTarget.Delete();
  eglMakeCurrent(mEgl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(mEgl->display, mEgl->context);
}

bool OffscreenSurface::MakeCurrent() {
  if (!eglMakeCurrent(mEgl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, mEgl->context)) return false;
  mTarget.Bind();
  return true;
}

RgbaImage OffscreenSurface::Read() { return mTarget.Read(); }

}  // namespace iplug
