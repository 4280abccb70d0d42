#pragma once
// Windows only: OpenGL contexts through WGL for a window's device context (the editor's
// window, or the hidden window of off-screen drawing), and the context that was current
// before, made current again. User-interface thread.
#include "Win32Api.h"

namespace iplug {

// Gives the device context a double-buffered RGBA pixel format (unless it has one) and makes
// a context for it, current on this thread, with the OpenGL 2 functions loaded
// (GLFunctions.h). Null, with nothing left current, when any step fails.
HGLRC CreateWglContext(HDC device);

// The context current on this thread when it was made (a host's, or none), made current
// again when it goes, unless it still is: the editor leaves the embedding side's drawing as
// it found it.
class WglContextKeeper {
 public:
  WglContextKeeper() : mDevice(::wglGetCurrentDC()), mContext(::wglGetCurrentContext()) {}
  ~WglContextKeeper() {
    if (::wglGetCurrentContext() == mContext && ::wglGetCurrentDC() == mDevice) return;
    ::wglMakeCurrent(mContext ? mDevice : nullptr, mContext);
  }
  WglContextKeeper(const WglContextKeeper&) = delete;
  WglContextKeeper& operator=(const WglContextKeeper&) = delete;

 private:
  HDC mDevice;
  HGLRC mContext;
};

}  // namespace iplug
