#pragma once
// The test host with windows on Windows (under Wine on a virtual display): top-level windows
// of its own for the editor to open in, a view frame, the thread's message loop, which the
// test turns, and the Win32 queries the tests check the editor's window with. The editor's
// pixels are read back from OpenGL, as an OpenGL child window never reaches the screen under
// Wine: a context of the host's on the editor window's device context reads the window's
// back buffer, where the editor copies each frame it shows (Wine's SwapBuffers for a child
// window copies that buffer out and leaves it as it was; the front buffer stays black).
// Input is posted to the editor's window as the window system posts it.
#include "Win32Api.h"

#include <functional>
#include <vector>

#include "HostFixture.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

namespace vst3test {

class WindowFixture : public HostFixture {
 protected:
  WindowFixture();
  ~WindowFixture() override;

  // The effect's editor view with the frame set (and the content scale, when given),
  // attached to window (the fixture's parent when null); null, with a test failure, when any
  // step fails.
  Steinberg::IPtr<Steinberg::IPlugView> AttachView(Effect& effect, float scale = 0.0f, HWND window = nullptr);
  // Turns the message loop until done holds; false when it still does not after some
  // seconds (a guard against a hanging test, not a measurement).
  bool RunUntil(const std::function<bool()>& done, int seconds = 10);
  // Turns the message loop for a few frames (about 20 ms each).
  void Turn(int frames);

  // A new visible top-level window of the host's, with a client area of w x h pixels.
  HWND MakeWindow(int w, int h);
  std::vector<HWND> Children(HWND window) const;
  // The window's client size in pixels; 0 x 0 when it is no window.
  static Steinberg::ViewRect SizeOf(HWND window);
  // The editor window's pixels in the rectangle as it last showed them (under Wine), each
  // 0xRRGGBB, row by row; empty when they cannot be read.
  static std::vector<unsigned long> Pixels(HWND editor, int x, int y, int w, int h);
  static unsigned long Pixel(HWND editor, int px, int py) {
    const std::vector<unsigned long> pixels = Pixels(editor, px, py, 1, 1);
    return pixels.empty() ? 0xFFFFFFFFul : pixels[0];
  }
  // A mouse message to the window as the window system posts it, and handled: the pointer
  // at (px, py) of its client area (moved there), with the keys and buttons held (MK_...).
  static void Mouse(HWND window, UINT message, int px, int py, WPARAM held = 0);
  // A wheel turn of notches over (px, py) of the window's client area, and handled.
  static void Wheel(HWND window, int px, int py, int notches, WPARAM held = 0);
  // A key pressed and released, as the window system posts them to the window with the
  // keyboard focus, and handled: the host's message loop (PumpMessages) translates the press
  // into the character it types, which follows it.
  static void PressKey(HWND window, UINT virtualKey);

  HWND parent = nullptr;
  HostApplication plainHost;  // a host context without a loop, as Windows hosts are
  PlugFrame frame;

 public:
  // The key messages that reached the fixture's windows since the test began: message, key
  // or character.
  struct KeyMessage {
    UINT message;
    WPARAM key;
    bool operator==(const KeyMessage&) const = default;
  };
  static std::vector<KeyMessage> hostKeys;
};

}  // namespace vst3test
