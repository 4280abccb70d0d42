/*
 * Builds top-level windows of one registered class for the editor to open in, turns the thread's
 * message loop through PumpMessages, and answers the tests' questions about windows: their direct
 * children, client sizes and pixels read back through a temporary OpenGL context. The constructor
 * registers the class, clears the shared key log and makes the parent window, and the destructor
 * destroys that window again. HostWindowProc appends every key and character message that any host
 * window receives to the static hostKeys, which tests compare after PressKey. Mouse, Wheel and
 * PressKey post their input and turn the loop once, so it is handled before they return.
 */
#include "WindowFixture.h"

#include <chrono>

#include <GL/gl.h>

namespace vst3test {

namespace {

constexpr wchar_t kHostWindowClass[] = L"OrvelTestHostWindow";

// Key messages are logged and still passed on to default handling, so the host windows otherwise
// behave as plain windows.
LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR)
    WindowFixture::hostKeys.push_back({message, wParam});
  return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

// One log shared by every fixture instance; because the constructor clears it, each test starts
// with an empty log.
std::vector<WindowFixture::KeyMessage> WindowFixture::hostKeys;

WindowFixture::WindowFixture() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = HostWindowProc;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  windowClass.lpszClassName = kHostWindowClass;
  ::RegisterClassExW(&windowClass);  // once per process: later calls fail harmlessly
  hostKeys.clear();
  // A client area of 1400 x 1100 has room for the editor at scale 2 (1248 x 992). A failure is
  // reported, but construction goes on and leaves parent null.
  parent = MakeWindow(1400, 1100);
  if (!parent) ADD_FAILURE() << "no window for the editor";
}

WindowFixture::~WindowFixture() {
  // Destroying the parent also destroys any editor window still inside it. The loop is then turned
  // with 0 so that the destruction's messages are handled before the next test.
  if (parent) ::DestroyWindow(parent);
  PumpMessages(0);
}

HWND WindowFixture::MakeWindow(int w, int h) {
  // AdjustWindowRectEx grows the rectangle by the frame and caption, so the client area, not the
  // outer window, comes out as w x h. The width and height of the grown rectangle are what
  // CreateWindowExW receives.
  RECT frameRect{0, 0, w, h};
  ::AdjustWindowRectEx(&frameRect, WS_OVERLAPPEDWINDOW, FALSE, 0);
  const HWND window = ::CreateWindowExW(0, kHostWindowClass, L"Orvel test host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                        0, frameRect.right - frameRect.left, frameRect.bottom - frameRect.top,
                                        nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  PumpMessages(0);
  return window;
}

Steinberg::IPtr<Steinberg::IPlugView> WindowFixture::AttachView(Effect& effect, float scale, HWND window) {
  // A null window selects the fixture's parent. A scale of 0 is passed on unchanged to
  // AttachEditorView.
  return AttachEditorView(effect, frame, scale, window ? window : parent, Steinberg::kPlatformTypeHWND);
}

bool WindowFixture::RunUntil(const std::function<bool()>& done, int seconds) {
  // The deadline is checked only after done has failed, so done is evaluated at least once even
  // when seconds is 0. Each miss turns the loop with 5.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    PumpMessages(5);
  }
  return true;
}

// For example, Turn(3) asks PumpMessages for 60, about three frames at 20 each.
void WindowFixture::Turn(int frames) { PumpMessages(20 * frames); }

std::vector<HWND> WindowFixture::Children(HWND window) const {
  struct Search {
    HWND parent;
    std::vector<HWND> found;
  } search{window, {}};
  ::EnumChildWindows(
      window,
      [](HWND child, LPARAM data) {
        auto* s = reinterpret_cast<Search*>(data);
        // EnumChildWindows visits every descendant, so this check keeps only the direct children.
        // Windows that the editor opens inside its own window are not counted.
        if (::GetParent(child) == s->parent) s->found.push_back(child);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

Steinberg::ViewRect WindowFixture::SizeOf(HWND window) {
  RECT client{};
  // A destroyed or invalid handle gives the default ViewRect, and a failing GetClientRect does the
  // same.
  if (!::IsWindow(window) || !::GetClientRect(window, &client)) return {};
  return Steinberg::ViewRect(0, 0, client.right, client.bottom);
}

std::vector<unsigned long> WindowFixture::Pixels(HWND editor, int px, int py, int w, int h) {
  std::vector<unsigned long> pixels;
  const HDC device = ::GetDC(editor);  // the window's own device context, with its pixel format
  if (!device) return pixels;
  // The thread's current context and DC are saved and put back afterwards. This keeps a host's
  // context current, which the GL test checks after reads.
  const HGLRC before = ::wglGetCurrentContext();
  const HDC beforeDevice = ::wglGetCurrentDC();
  if (const HGLRC reader = ::wglCreateContext(device)) {
    if (::wglMakeCurrent(device, reader)) {
      const Steinberg::ViewRect size = SizeOf(editor);
      std::vector<unsigned char> rgba(4 * static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
      glReadBuffer(GL_BACK);
      glPixelStorei(GL_PACK_ALIGNMENT, 1);
      // Rows are counted from the top here and from the bottom in GL. For example, in a
      // 496-pixel-high window with py 200 and h 1, row 295 is read.
      glReadPixels(px, size.getHeight() - py - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
      // On any GL error the result stays empty, and Pixel turns that into 0xFFFFFFFF. That value
      // has bits above the low 24, so no packed pixel can equal it.
      if (glGetError() == GL_NO_ERROR) {
        for (int j = h - 1; j >= 0; --j)  // OpenGL's rows run bottom to top
          for (int i = 0; i < w; ++i) {
            const unsigned char* p = &rgba[4 * (static_cast<std::size_t>(j) * static_cast<std::size_t>(w) + i)];
            // Red, green and blue are packed as 0xRRGGBB and alpha is dropped.
            pixels.push_back(static_cast<unsigned long>(p[0]) << 16 | static_cast<unsigned long>(p[1]) << 8 | p[2]);
          }
      }
    }
    ::wglMakeCurrent(beforeDevice, before);
    ::wglDeleteContext(reader);
  }
  ::ReleaseDC(editor, device);
  return pixels;
}

void WindowFixture::Mouse(HWND window, UINT message, int px, int py, WPARAM held) {
  // The pointer is really there too: the moves that Windows makes of its own (when the
  // capture changes, or the pointer is put somewhere) find it where this message has it.
  POINT screen{px, py};
  ::ClientToScreen(window, &screen);
  ::SetCursorPos(screen.x, screen.y);
  ::PostMessageW(window, message, held, MAKELPARAM(px, py));
  PumpMessages(0);
}

void WindowFixture::Wheel(HWND window, int px, int py, int notches, WPARAM held) {
  // Unlike the client-relative mouse messages, WM_MOUSEWHEEL carries screen coordinates in lParam.
  // Its wParam's high word holds the signed delta, so 2 notches give 240 and -1 gives -120.
  POINT screen{px, py};
  ::ClientToScreen(window, &screen);
  ::SetCursorPos(screen.x, screen.y);
  ::PostMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(held, static_cast<WORD>(notches * WHEEL_DELTA)),
                 MAKELPARAM(screen.x, screen.y));
  PumpMessages(0);
}

void WindowFixture::PressKey(HWND window, UINT virtualKey) {
  // The repeat count 1 goes in the low bits and the scan code in bits 16 and up. The key-up also
  // sets bits 30 and 31 (previously down, and released), as the window system sets them.
  const UINT scanCode = ::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  ::PostMessageW(window, WM_KEYDOWN, virtualKey, static_cast<LPARAM>(1 | scanCode << 16));
  PumpMessages(0);
  ::PostMessageW(window, WM_KEYUP, virtualKey, static_cast<LPARAM>(1 | scanCode << 16 | 3u << 30));
  PumpMessages(0);
}

}  // namespace vst3test
