#include "WglContext.h"

#include "GLFunctions.h"

namespace iplug {

HGLRC CreateWglContext(HDC device) {
  if (::GetPixelFormat(device) == 0) {
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 32;
    format.cAlphaBits = 8;
    format.iLayerType = PFD_MAIN_PLANE;
    const int chosen = ::ChoosePixelFormat(device, &format);
    if (chosen == 0 || !::SetPixelFormat(device, chosen, &format)) return nullptr;
  }
  const HGLRC context = ::wglCreateContext(device);
  if (!context) return nullptr;
  if (::wglMakeCurrent(device, context) && LoadGLFunctions()) return context;
  ::wglMakeCurrent(nullptr, nullptr);
  ::wglDeleteContext(context);
  return nullptr;
}

}  // namespace iplug
