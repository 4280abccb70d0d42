#include "IGraphicsWin.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "EditorWindowStart.h"
#include "FramebufferObject.h"
#include "NanoVGBackend.h"
#include "Win32Window.h"
#include "WglContext.h"

namespace iplug::igraphics {

namespace {

constexpr wchar_t kWindowClass[] = L"OrvelEditorWindow";

LRESULT CALLBACK EditorWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  if (auto* editor = reinterpret_cast<IGraphicsWin*>(::GetWindowLongPtrW(handle, GWLP_USERDATA))) {
    std::intptr_t result = 0;
    if (editor->HandleMessage(message, wParam, lParam, result)) return result;
  }
  return ::DefWindowProcW(handle, message, wParam, lParam);
}

std::unique_ptr<IDrawBackend> MakeBackend() {
  std::unique_ptr<IDrawBackend> backend = NanoVGBackend::Create();
  if (!backend) throw std::runtime_error("NanoVG cannot start in the window's OpenGL context");
  return backend;
}

// The pointer in a mouse message, in pixels of the window.
POINT PointOf(std::intptr_t lParam) {
  return {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

}  // namespace

namespace detail {

// Everything it holds is released by its destructor, also when the window's making failed
// halfway.
struct WglWindow {
  HWND window = nullptr;
  HWND parent = nullptr;
  HDC device = nullptr;
  HGLRC context = nullptr;
  FramebufferObject frame;
  bool destroyed = false;  // with its parent, by Windows: nothing is drawn into it any more
  bool cursorHidden = false;
  float scale = 1.0f;  // pixels per unit
  int widthPx = 0, heightPx = 0;
  std::optional<WglContextKeeper> afterClose;  // what was current when the editor started closing

  WglWindow() = default;
  WglWindow(const WglWindow&) = delete;
  WglWindow& operator=(const WglWindow&) = delete;
  ~WglWindow();

  // False, touching no context, once the window is gone.
  bool MakeCurrent() const {
    if (!context || destroyed) return false;
    return (::wglGetCurrentContext() == context && ::wglGetCurrentDC() == device) ||
           ::wglMakeCurrent(device, context) != 0;
  }
};

WglWindow::~WglWindow() {
  if (context) {
    if (MakeCurrent()) frame.Delete();
    ::wglMakeCurrent(nullptr, nullptr);
    ::wglDeleteContext(context);
  }
  afterClose.reset();
  if (destroyed) {  // with its device context
    DestroyClassWindow(nullptr, kWindowClass);
    return;
  }
  if (window && ::GetCapture() == window) ::ReleaseCapture();
  // The keyboard goes back to the host's window rather than to nowhere.
  if (window && ::GetFocus() == window) ::SetFocus(parent);
  if (device) ::ReleaseDC(window, device);
  if (window) DestroyClassWindow(window, kWindowClass);
}

WglWindowOwner::WglWindowOwner(std::uintptr_t parent, int width, int height, float scale, float screenScale)
    : mWindow(std::make_unique<WglWindow>()) {
  WglWindow& w = *mWindow;
  w.parent = reinterpret_cast<HWND>(parent);
  if (!w.parent || !::IsWindow(w.parent)) throw std::runtime_error("the parent is no window");
  w.scale = scale * (screenScale > 0.0f ? screenScale : DpiScaleOf(w.parent));
  w.widthPx = ScaledPixels(width, w.scale);
  w.heightPx = ScaledPixels(height, w.scale);
  if (!RegisterWindowClass(kWindowClass, EditorWindowProc, CS_OWNDC | CS_DBLCLKS))
    throw std::runtime_error("the window class cannot be registered");
  w.window = ::CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, w.widthPx,
                               w.heightPx, w.parent, nullptr, ThisModule(), nullptr);
  if (!w.window) throw std::runtime_error("Windows refused the window");
  w.device = ::GetDC(w.window);
  if (!w.device) throw std::runtime_error("the window has no device context");
  w.context = CreateWglContext(w.device);
  if (!w.context) throw std::runtime_error("no OpenGL context with the OpenGL 2 functions for the window");
  if (!w.frame.Create(w.widthPx, w.heightPx)) throw std::runtime_error("no framebuffer object with a stencil buffer");
  ::ShowWindow(w.window, SW_SHOWNA);
}

WglWindowOwner::~WglWindowOwner() = default;

}  // namespace detail

std::unique_ptr<IGraphicsWin> IGraphicsWin::Create(IEditorDelegate& delegate, int width, int height, int fps,
                                                   float scale, const EditorWindowHost& host) {
  if (!CanMakeEditorWindow(width, height, fps, scale, host)) return nullptr;
  const WglContextKeeper keep;
  return MakeEditorWindowOrReport([&] {
    std::unique_ptr<IGraphicsWin> window(new IGraphicsWin(delegate, width, height, fps, scale, host));
    if (!window->Start(host, fps)) throw std::runtime_error("the loop refuses the frame timer");
    return window;
  });
}

IGraphicsWin::IGraphicsWin(IEditorDelegate& delegate, int width, int height, int fps, float scale,
                           const EditorWindowHost& host)
    : WglWindowOwner(host.parent, width, height, scale, host.screenScale),
      IGraphics(delegate, width, height, fps, mWindow->scale, MakeBackend()) {}

IGraphicsWin::~IGraphicsWin() {
  // The window's messages stop here: nothing reaches the context while it goes.
  ::SetWindowLongPtrW(mWindow->window, GWLP_USERDATA, 0);
  mFrameTimer.reset();
  // The back end deletes its resources in the current context: ours, or none at all. Never
  // another editor's, and the context current before (the host's) is current again once the
  // window is gone.
  mWindow->afterClose.emplace();
  if (!mWindow->MakeCurrent()) ::wglMakeCurrent(nullptr, nullptr);
}

bool IGraphicsWin::Start(const EditorWindowHost& host, int fps) {
  SetEventLoop(*host.timers, *host.events, reinterpret_cast<std::uintptr_t>(mWindow->window));
  mFrameTimer = host.timers->StartTimer(std::max(1, 1000 / fps), [this] { OnFrame(); });
  ::SetWindowLongPtrW(mWindow->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  return mFrameTimer != nullptr;
}

bool IGraphicsWin::HandleMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                                 std::intptr_t& result) {
  bool handled = true;
  result = 0;
  mMessageGuard.Run([&] {
    switch (message) {
      case WM_PAINT: {
        PAINTSTRUCT paint;
        ::BeginPaint(mWindow->window, &paint);
        ::EndPaint(mWindow->window, &paint);
        mExposed = true;
        break;
      }
      case WM_ERASEBKGND:
        result = 1;  // every pixel is drawn by OpenGL
        break;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        OnButton(true, true, wParam, lParam);
        break;
      case WM_RBUTTONDOWN:
      case WM_RBUTTONDBLCLK:
        OnButton(true, false, wParam, lParam);
        break;
      case WM_LBUTTONUP:
        OnButton(false, true, wParam, lParam);
        break;
      case WM_RBUTTONUP:
        OnButton(false, false, wParam, lParam);
        break;
      case WM_MOUSEMOVE:
        OnPointer(wParam, lParam);
        break;
      case WM_MOUSEWHEEL:
        OnWheel(wParam, lParam);
        break;
      case WM_MOUSELEAVE:
        mTrackingLeave = false;
        if (!mLeftDown && !mRightDown) OnMouseOut();
        break;
      case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != mWindow->window) OnCaptureLost();
        break;
      case WM_SETCURSOR:
        if (LOWORD(lParam) != HTCLIENT) {
          handled = false;
          break;
        }
        ::SetCursor(mWindow->cursorHidden ? nullptr : ArrowCursor());
        result = TRUE;
        break;
      case WM_NCDESTROY:
        // A host that destroys its window before closing the editor: its GL context stays,
        // drawing nothing, until the editor closes.
        mWindow->destroyed = true;
        handled = false;
        break;
      case WM_GETDLGCODE:
        result = DLGC_WANTALLKEYS | DLGC_WANTCHARS;  // a host's dialog keeps no key for itself
        break;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
      case WM_KEYUP:
      case WM_SYSKEYUP:
      case WM_CHAR:
      case WM_SYSCHAR:
        if (!OnKey(message, wParam)) PassToParent(message, wParam, lParam);
        break;
      default:
        handled = false;
        break;
    }
  });
  return handled;
}

void IGraphicsWin::OnButton(bool press, bool left, std::uintptr_t wParam, std::intptr_t lParam) {
  const POINT p = PointOf(lParam);
  mPointerX = static_cast<float>(p.x) / mWindow->scale, mPointerY = static_cast<float>(p.y) / mWindow->scale;
  IMouseMod mod(left, !left, (wParam & MK_SHIFT) != 0, (wParam & MK_CONTROL) != 0, HeldModifiers().alt);
  bool& down = left ? mLeftDown : mRightDown;
  if (press) {
    // The keyboard follows the mouse into the editor (for the value prompt), and the mouse
    // stays with it until the last button is released.
    if (::GetFocus() != mWindow->window) ::SetFocus(mWindow->window);
    if (::GetCapture() != mWindow->window) ::SetCapture(mWindow->window);
    down = true;
    OnMouseDown(mPointerX, mPointerY, mod);
    return;
  }
  if (!down) return;  // a release whose press went elsewhere
  down = false;
  if (!mLeftDown && !mRightDown && ::GetCapture() == mWindow->window) ::ReleaseCapture();
  OnMouseUp(mPointerX, mPointerY, mod);
}

void IGraphicsWin::OnPointer(std::uintptr_t wParam, std::intptr_t lParam) {
  if (!mTrackingLeave) {
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, mWindow->window, 0};
    mTrackingLeave = ::TrackMouseEvent(&track) != 0;
  }
  const POINT p = PointOf(lParam);
  mPointerX = static_cast<float>(p.x) / mWindow->scale, mPointerY = static_cast<float>(p.y) / mWindow->scale;
  OnMouseMove(mPointerX, mPointerY,
              IMouseMod((wParam & MK_LBUTTON) != 0, (wParam & MK_RBUTTON) != 0, (wParam & MK_SHIFT) != 0,
                        (wParam & MK_CONTROL) != 0, HeldModifiers().alt));
}

void IGraphicsWin::OnWheel(std::uintptr_t wParam, std::intptr_t lParam) {
  POINT p = PointOf(lParam);  // on the screen
  ::ScreenToClient(mWindow->window, &p);
  const unsigned keys = GET_KEYSTATE_WPARAM(wParam);
  const float notches = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / static_cast<float>(WHEEL_DELTA);
  OnMouseWheel(static_cast<float>(p.x) / mWindow->scale, static_cast<float>(p.y) / mWindow->scale,
               IMouseMod((keys & MK_LBUTTON) != 0, (keys & MK_RBUTTON) != 0, (keys & MK_SHIFT) != 0,
                         (keys & MK_CONTROL) != 0, HeldModifiers().alt),
               notches);
}

void IGraphicsWin::OnCaptureLost() {
  if (!mLeftDown && !mRightDown) return;
  const IMouseMod mod(mLeftDown, mRightDown && !mLeftDown);
  mLeftDown = mRightDown = false;
  OnMouseUp(mPointerX, mPointerY, mod);
}

bool IGraphicsWin::OnKey(unsigned message, std::uintptr_t wParam) {
  // Alt's keys are the host's (its menus); a key's release goes where the last press went.
  if (message == WM_SYSCHAR) return false;
  if (message == WM_KEYUP || message == WM_SYSKEYUP) return mKeyDownUsed;
  const KeyModifiers mod = HeldModifiers();
  if (message == WM_CHAR) {
    const char32_t character = mCharacters.Read(static_cast<std::uint16_t>(wParam));
    if (character == 0) return true;  // half a character
    const IKeyPress key = KeyPressFromCharacter(character, mod);
    // A control character comes after the press of its key (Return, Backspace, Escape, a
    // Ctrl combination) and goes where that press went.
    if (key.utf8[0] == '\0') return mKeyDownUsed;
    return OnKeyDown(mPointerX, mPointerY, key);
  }
  const IKeyPress key = KeyPressFromVirtualKey(static_cast<unsigned>(wParam), mod);
  // An editing key the prompt or a menu takes; or any other key while the prompt is open,
  // which waits for the character the key types.
  mKeyDownUsed = (key.VK != kVKNone && OnKeyDown(mPointerX, mPointerY, key)) ||
                 (message == WM_KEYDOWN && key.VK == kVKNone && IsTextEntryOpen());
  return mKeyDownUsed;
}

void IGraphicsWin::PassToParent(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  ::SendMessageW(mWindow->parent, message, wParam, lParam);
}

void IGraphicsWin::OnFrame() {
  mFrameGuard.Run([this] {
    OnFrameTick();
    const bool dirty = IsDirty();
    if (dirty || mExposed) PresentFrame(dirty);
  });
}

void IGraphicsWin::PresentFrame(bool draw, RgbaImage* capture) {
  const WglContextKeeper keep;
  if (!mWindow->MakeCurrent()) return;
  mWindow->frame.Bind();
  if (draw || !mDrawn) Draw();
  mDrawn = true;
  if (capture) *capture = mWindow->frame.Read();
  mWindow->frame.CopyToWindow();
  ::SwapBuffers(mWindow->device);
  mExposed = false;
}

RgbaImage IGraphicsWin::Capture() {
  RgbaImage image;
  mFrameGuard.Run([&] { PresentFrame(true, &image); });
  return image;
}

void IGraphicsWin::SetPlatformCursorHidden(bool hide) {
  mWindow->cursorHidden = hide;
  POINT p;
  if (::GetCursorPos(&p) && ::WindowFromPoint(p) == mWindow->window)
    ::SetCursor(hide ? nullptr : ArrowCursor());
}

}  // namespace iplug::igraphics
