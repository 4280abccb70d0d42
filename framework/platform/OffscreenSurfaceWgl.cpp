#include "GLFunctions.h"
#include "OffscreenContext.h"
#include "Win32Api.h"

namespace iplug {
namespace {

constexpr wchar_t kWindowClass[] = L"OrvelOffscreenGL";

// The module this code is linked into (a program or a plug-in's DLL): it owns the class.
HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

// A window that is never shown, for its device context: WGL makes contexts for windows only.
HWND CreateHiddenWindow() {
  const HINSTANCE module = ThisModule();
  WNDCLASSW windowClass{};
  windowClass.style = CS_OWNDC;
  windowClass.lpfnWndProc = ::DefWindowProcW;
  windowClass.hInstance = module;
  windowClass.lpszClassName = kWindowClass;
  if (!::RegisterClassW(&windowClass) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
  return ::CreateWindowExW(0, kWindowClass, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, module, nullptr);
}

class WglContext final : public OffscreenContext {
 public:
  WglContext() = default;
  ~WglContext() override {
    if (mContext) {
      if (::wglGetCurrentContext() == mContext) ::wglMakeCurrent(nullptr, nullptr);
      ::wglDeleteContext(mContext);
    }
    if (mDevice) ::ReleaseDC(mWindow, mDevice);
    if (mWindow) ::DestroyWindow(mWindow);
  }
  WglContext(const WglContext&) = delete;
  WglContext& operator=(const WglContext&) = delete;

  // The window, its pixel format and the context, made current, with the OpenGL 2
  // functions loaded; false when any of them fails.
  bool Init() {
    mWindow = CreateHiddenWindow();
    if (!mWindow) return false;
    mDevice = ::GetDC(mWindow);
    if (!mDevice) return false;
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 32;
    format.cAlphaBits = 8;
    format.iLayerType = PFD_MAIN_PLANE;
    const int chosen = ::ChoosePixelFormat(mDevice, &format);
    if (chosen == 0 || !::SetPixelFormat(mDevice, chosen, &format)) return false;
    mContext = ::wglCreateContext(mDevice);
    return mContext && MakeCurrent() && LoadGLFunctions();
  }

  bool MakeCurrent() override { return ::wglMakeCurrent(mDevice, mContext) != 0; }

 private:
  HWND mWindow = nullptr;
  HDC mDevice = nullptr;
  HGLRC mContext = nullptr;
};

}  // namespace

std::unique_ptr<OffscreenContext> CreateOffscreenContext() {
  auto context = std::make_unique<WglContext>();
  if (!context->Init()) return nullptr;
  return context;
}

}  // namespace iplug
