// The editor window on a real X server (Xvfb, started by the test's command): a child of a
// parent window, driven by a GLib loop, fed real input through XTest. Presses, drags, the
// wheel and double-clicks reach the control under the pointer; keys it does not use reach
// the parent; the frames it draws show the controls.
#include <glib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakeClock.h"
#include "GLibLoop.h"
#include "GLibRun.h"
#include "IControl.h"
#include "IEditorDelegate.h"
#include "IGraphicsLinux.h"
#include "MesaDriverStaysLoaded.h"

// Last: Xlib's macros reach nothing above.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

testing::Environment* const gMesaDriver = testing::AddGlobalTestEnvironment(new orveltest::MesaDriverStaysLoaded);

using iplug::igraphics::IColor;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IMouseMod;
using iplug::igraphics::IRECT;

using EventLog = std::vector<std::string>;

// A filled rectangle that logs the events it gets as "name:event".
class Probe : public iplug::igraphics::IControl {
 public:
  Probe(const IRECT& bounds, std::string name, IColor color, EventLog& log)
      : IControl(bounds), mName(std::move(name)), mColor(color), mLog(log) {}
  void OnMouseDown(float, float, const IMouseMod& mod) override { Log(mod.L ? "down" : "down-other"); }
  void OnMouseUp(float, float, const IMouseMod&) override { Log("up"); }
  void OnMouseDrag(float, float, float, float dY, const IMouseMod& mod) override {
    if (mod.L && dY > 0.0f) Log("drag");
  }
  void OnMouseDblClick(float, float, const IMouseMod&) override { Log("dbl"); }
  void OnMouseWheel(float, float, const IMouseMod&, float d) override { Log(d > 0.0f ? "wheel+" : "wheel-"); }
  void Draw(IGraphics& g) override { g.FillRect(mColor, mRECT); }

 private:
  void Log(const char* event) {
    if (mLog.empty() || mLog.back() != mName + ":" + event) mLog.push_back(mName + ":" + event);
  }
  std::string mName;
  IColor mColor;
  EventLog& mLog;
};

class X11Window : public testing::Test {
 protected:
  static constexpr float kScale = 2.0f;  // pixels per unit

  void SetUp() override {
    test = XOpenDisplay(nullptr);
    ASSERT_NE(test, nullptr) << "no X display: run under xvfb-run";
    int event = 0, error = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(test, &event, &error, &major, &minor));
    // The host's window, with the editor opened inside it at an offset.
    parent = XCreateSimpleWindow(test, DefaultRootWindow(test), 0, 0, 400, 300, 0, 0, 0);
    XSelectInput(test, parent, KeyPressMask);
    XMapWindow(test, parent);
    XSync(test, False);

    iplug::EditorWindowHost host;
    host.parent = parent;
    host.timers = &loop;
    host.events = &loop;
    host.screenScale = 1.0f;
    ui = iplug::igraphics::IGraphicsLinux::Create(delegate, 150, 100, 60, kScale, host);
    ASSERT_NE(ui, nullptr);
    ui->SetClock(clock);  // presses keep to the double-click time however slow the machine
    ui->AttachControl(new Probe(IRECT(0, 0, 50, 50), "A", IColor(255, 255, 0, 0), log));
    ui->AttachControl(new Probe(IRECT(50, 0, 100, 50), "B", IColor(255, 0, 255, 0), log));
    ui->AttachControl(new Probe(IRECT(100, 0, 150, 50), "C", IColor(255, 0, 0, 255), log));
    ui->AttachControl(new Probe(IRECT(0, 50, 150, 100), "D", IColor(255, 128, 128, 128), log));
    ASSERT_TRUE(RunUntil([&] {
      XWindowAttributes attributes{};
      return XGetWindowAttributes(test, ui->GetWindow(), &attributes) && attributes.map_state == IsViewable &&
             !ui->IsDirty();  // mapped, and a first frame drawn
    }));
  }
  void TearDown() override {
    ui.reset();
    if (test) XCloseDisplay(test);
    g_main_context_unref(context);
  }

  bool RunUntil(const std::function<bool()>& done) { return orveltest::RunUntil(context, done); }
  bool LogEndsWith(const std::string& entry) const { return !log.empty() && log.back() == entry; }

  // The pointer to (x, y) in editor units, through the server.
  void MoveTo(float x, float y) {
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(test, ui->GetWindow(), DefaultRootWindow(test), static_cast<int>(x * kScale),
                          static_cast<int>(y * kScale), &rootX, &rootY, &child);
    XTestFakeMotionEvent(test, DefaultScreen(test), rootX, rootY, CurrentTime);
  }
  void Button(unsigned int button, bool press) {
    XTestFakeButtonEvent(test, button, press ? True : False, CurrentTime);
  }
  void Click(unsigned int button) {
    Button(button, true);
    Button(button, false);
  }

  GMainContext* context = g_main_context_new();
  iplug::GLibLoop loop{context};
  iplug::IEditorDelegate delegate{0};
  orveltest::FakeClock clock;
  EventLog log;
  Display* test = nullptr;
  Window parent = 0;
  std::unique_ptr<iplug::igraphics::IGraphicsLinux> ui;
};

TEST_F(X11Window, RealInputReachesTheControlUnderThePointer) {
  // Press on A, drag downwards, release.
  MoveTo(25, 20);
  Button(1, true);
  MoveTo(25, 30);
  MoveTo(25, 40);
  Button(1, false);
  XFlush(test);
  ASSERT_TRUE(RunUntil([&] { return LogEndsWith("A:up"); }));

  // The wheel over B, away from the user and towards.
  MoveTo(75, 25);
  Click(4);
  Click(5);
  XFlush(test);
  ASSERT_TRUE(RunUntil([&] { return LogEndsWith("B:wheel-"); }));

  // Two clicks on C make a double-click; then one on D.
  MoveTo(125, 25);
  Click(1);
  Click(1);
  MoveTo(75, 75);
  Click(1);
  XFlush(test);
  ASSERT_TRUE(RunUntil([&] { return LogEndsWith("D:up"); }));

  EXPECT_EQ(log, (EventLog{"A:down", "A:drag", "A:up", "B:wheel+", "B:wheel-", "C:down", "C:up", "C:dbl", "C:up",
                           "D:down", "D:up"}));
}

TEST_F(X11Window, KeysTheEditorDoesNotUseGoOnToTheParent) {
  MoveTo(75, 75);
  Click(1);  // the editor takes the keyboard
  XFlush(test);
  ASSERT_TRUE(RunUntil([&] {
    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(test, &focus, &revertTo);  // as the server has it now
    return LogEndsWith("D:up") && focus == ui->GetWindow();
  }));

  const KeyCode q = XKeysymToKeycode(test, XK_q);
  XTestFakeKeyEvent(test, q, True, CurrentTime);
  XTestFakeKeyEvent(test, q, False, CurrentTime);
  XFlush(test);
  XEvent forwarded{};
  ASSERT_TRUE(RunUntil([&] { return XCheckTypedWindowEvent(test, parent, KeyPress, &forwarded) == True; }));
  EXPECT_EQ(forwarded.xkey.keycode, q);
  EXPECT_TRUE(forwarded.xkey.send_event);
}

TEST_F(X11Window, AFrameShowsTheControlsAtTheWindowsScale) {
  const iplug::RgbaImage image = ui->Capture();
  ASSERT_EQ(image.width, static_cast<int>(150 * kScale));
  ASSERT_EQ(image.height, static_cast<int>(100 * kScale));
  struct Spot {
    float x, y;
    std::uint8_t r, g, b;
  };
  for (const Spot& p :
       {Spot{25, 25, 255, 0, 0}, Spot{75, 25, 0, 255, 0}, Spot{125, 25, 0, 0, 255}, Spot{75, 75, 128, 128, 128}}) {
    const std::uint8_t* pixel = image.At(static_cast<int>(p.x * kScale), static_cast<int>(p.y * kScale));
    EXPECT_EQ(pixel[0], p.r);
    EXPECT_EQ(pixel[1], p.g);
    EXPECT_EQ(pixel[2], p.b);
  }
}

}  // namespace
