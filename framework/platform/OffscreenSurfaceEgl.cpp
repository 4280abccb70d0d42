#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "OffscreenContext.h"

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

class EglContext final : public OffscreenContext {
 public:
  EglContext(EGLDisplay display, EGLContext context) : mDisplay(display), mContext(context) {}
  ~EglContext() override {
    eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(mDisplay, mContext);
  }
  EglContext(const EglContext&) = delete;
  EglContext& operator=(const EglContext&) = delete;

  bool MakeCurrent() override { return eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, mContext); }

 private:
  EGLDisplay mDisplay;
  EGLContext mContext;
};

}  // namespace

std::unique_ptr<OffscreenContext> CreateOffscreenContext() {
  const EGLDisplay display = SurfacelessDisplay();
  if (display == EGL_NO_DISPLAY) return nullptr;
  // Desktop OpenGL without a config or a surface (EGL_KHR_no_config_context,
  // EGL_KHR_surfaceless_context, both in Mesa).
  if (!eglBindAPI(EGL_OPENGL_API)) return nullptr;
  const EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
  if (context == EGL_NO_CONTEXT) return nullptr;
  auto owner = std::make_unique<EglContext>(display, context);
  if (!owner->MakeCurrent()) return nullptr;
  return owner;
}

}  // namespace iplug
