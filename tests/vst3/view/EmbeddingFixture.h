#pragma once
// The test host with a display: an X connection of its own (the host's), a mapped parent
// window for the editor, a view frame whose run loop the test turns, and the X queries the
// tests check the editor's window with. Runs on an X server of its own (xvfb-run).
#include <functional>
#include <vector>

#include "HostFixture.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"

// Last: Xlib's macros reach nothing above.
#include <X11/Xlib.h>

namespace vst3test {

class EmbeddingFixture : public HostFixture {
 protected:
  EmbeddingFixture();
  ~EmbeddingFixture() override;

  // The effect's editor view with the frame set (and the content scale, when given),
  // attached to window (the fixture's parent when 0); null, with a test failure, when any
  // step fails.
  Steinberg::IPtr<Steinberg::IPlugView> AttachView(Effect& effect, float scale = 0.0f, Window window = 0);
  // Turns the frame's run loop until done holds; false when it still does not after 10 s
  // (a guard against a hanging test, not a measurement).
  bool RunUntil(const std::function<bool()>& done);
  // Turns the frame's run loop a few times.
  void Turn(int turns);

  // A new mapped top-level window of the host's, w x h pixels.
  Window MakeWindow(int w, int h) const;
  std::vector<Window> Children(Window window) const;
  // The window's size in pixels; 0 x 0 when it is no window.
  Steinberg::ViewRect SizeOf(Window window) const;
  // The window's pixels in the rectangle, each 0xRRGGBB, row by row.
  std::vector<unsigned long> Pixels(Window window, int x, int y, int w, int h) const;
  unsigned long Pixel(Window window, int px, int py) const { return Pixels(window, px, py, 1, 1).at(0); }
  // Real input through XTest: the pointer to (px, py) in the window, a button pressed or
  // released.
  void PointerTo(Window window, int px, int py) const;
  void Button(unsigned int button, bool press) const;
  static int OpenDescriptors();

  Display* x = nullptr;  // the host's own connection
  Window parent = 0;
  HostApplication plainHost;  // a host context without a run loop: the frame's serves
  RunLoopFrame frame;
};

}  // namespace vst3test
