#include "OffscreenContext.h"
#include "Win32Window.h"
#include "WglContext.h"

namespace iplug {
namespace {

constexpr wchar_t kWindowClass[] = L"OrvelOffscreenGL";

class WglContext final : public OffscreenContext {
 public:
  WglContext() = default;
  ~WglContext() override {
    if (mContext) {
      if (::wglGetCurrentContext() == mContext) ::wglMakeCurrent(nullptr, nullptr);
      ::wglDeleteContext(mContext);
    }
    if (mDevice) ::ReleaseDC(mWindow, mDevice);
    if (mWindow) DestroyClassWindow(mWindow, kWindowClass);
  }
  WglContext(const WglContext&) = delete;
  WglContext& operator=(const WglContext&) = delete;

  // A window that is never shown, for its device context (WGL makes contexts for windows
  // only), and the context, made current with the OpenGL 2 functions loaded; false when any
  // of them fails.
  bool Init() {
    if (!RegisterWindowClass(kWindowClass, ::DefWindowProcW, CS_OWNDC)) return false;
    mWindow = ::CreateWindowExW(0, kWindowClass, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, ThisModule(), nullptr);
    if (!mWindow) return false;
    mDevice = ::GetDC(mWindow);
    if (!mDevice) return false;
    mContext = CreateWglContext(mDevice);
    return mContext != nullptr;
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
