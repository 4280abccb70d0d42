// The editor window on a real X server (Xvfb, started by the test's command): a child of a
// parent window, driven by a GLib loop, fed real input through XTest. Presses, drags, the
// wheel and double-clicks reach the control under the pointer; keys it does not use reach
// the parent; the frames it draws show the controls.
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "EditorWindow.h"
#include "FakeClock.h"
#include "GLibLoop.h"
#include "GLibRun.h"
#include "IControl.h"
#include "IEditorDelegate.h"
#include "IGraphicsLinux.h"
#include "MesaDriverStaysLoaded.h"
#include "Occurrences.h"
#include "RecordingBackend.h"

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
  void SetColor(IColor color) {
    mColor = color;
    SetDirty();
  }
  // The colour as 0xRRGGBB.
  unsigned long Color() const {
    return static_cast<unsigned long>(mColor.R) << 16 | static_cast<unsigned long>(mColor.G) << 8 |
           static_cast<unsigned long>(mColor.B);
  }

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

    ui = Open(parent);
    ASSERT_NE(ui, nullptr);
    ui->SetClock(clock);  // presses keep to the double-click time however slow the machine
    a = static_cast<Probe*>(ui->AttachControl(new Probe(IRECT(0, 0, 50, 50), "A", IColor(255, 255, 0, 0), log)));
    ui->AttachControl(new Probe(IRECT(50, 0, 100, 50), "B", IColor(255, 0, 255, 0), log));
    ui->AttachControl(new Probe(IRECT(100, 0, 150, 50), "C", IColor(255, 0, 0, 255), log));
    d = static_cast<Probe*>(ui->AttachControl(new Probe(IRECT(0, 50, 150, 100), "D", IColor(255, 128, 128, 128), log)));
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

  // An editor window in the parent, on the test's loop.
  std::unique_ptr<iplug::igraphics::IGraphicsLinux> Open(Window inParent) {
    iplug::EditorWindowHost host;
    host.parent = inParent;
    host.timers = &loop;
    host.events = &loop;
    host.screenScale = 1.0f;
    return iplug::igraphics::IGraphicsLinux::Create(delegate, 150, 100, 60, kScale, host);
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
  // The colour the X server shows at (x, y) in editor units, as 0xRRGGBB.
  unsigned long ShownAt(float x, float y) {
    XImage* image = XGetImage(test, ui->GetWindow(), static_cast<int>(x * kScale), static_cast<int>(y * kScale), 1, 1,
                              AllPlanes, ZPixmap);
    if (!image) return 0xFFFFFFFFul;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFFul;
    XDestroyImage(image);
    return pixel;
  }

  GMainContext* context = g_main_context_new();
  iplug::GLibLoop loop{context};
  iplug::IEditorDelegate delegate{0};
  orveltest::FakeClock clock;
  EventLog log;
  Probe* a = nullptr;
  Probe* d = nullptr;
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

TEST_F(X11Window, TheWindowShowsEachFrameWhetherItChangedASmallOrALargePart) {
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"a small part", [this] { a->SetColor(IColor(255, 255, 255, 0)); }},
      {"a large part", [this] { d->SetColor(IColor(255, 0, 255, 255)); }},
      {"both", [this] {
         a->SetColor(IColor(255, 255, 0, 255));
         d->SetColor(IColor(255, 64, 64, 64));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    ASSERT_TRUE(RunUntil([&] { return !ui->IsDirty(); }));
    XSync(test, False);
    // Each part as its control draws it now; the others as they were.
    EXPECT_EQ(ShownAt(25, 25), a->Color());
    EXPECT_EQ(ShownAt(75, 25), 0x00FF00ul);
    EXPECT_EQ(ShownAt(125, 25), 0x0000FFul);
    EXPECT_EQ(ShownAt(75, 75), d->Color());
  }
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

TEST_F(X11Window, ThePlatformsFactoryMakesThisWindowAndCapturesItsFramesOnly) {
  iplug::EditorWindowHost host;
  host.parent = parent;
  host.timers = &loop;
  host.events = &loop;
  host.screenScale = 1.0f;
  std::unique_ptr<IGraphics> made = iplug::igraphics::CreateEditorWindow(delegate, 150, 100, 60, kScale, host);
  EXPECT_NE(dynamic_cast<iplug::igraphics::IGraphicsLinux*>(made.get()), nullptr);
  made.reset();

  const iplug::RgbaImage image = iplug::igraphics::CaptureEditorWindow(*ui);
  ASSERT_EQ(image.width, static_cast<int>(150 * kScale));
  ASSERT_EQ(image.height, static_cast<int>(100 * kScale));
  EXPECT_EQ(image.pixels, ui->Capture().pixels);
  IGraphics offscreen(delegate, 150, 100, 60, 1.0f, std::make_unique<iplug::igraphics::RecordingBackend>());
  EXPECT_TRUE(iplug::igraphics::CaptureEditorWindow(offscreen).pixels.empty());
}

// A control that throws from a press, and from drawing while told to.
class Thrower : public iplug::igraphics::IControl {
 public:
  explicit Thrower(const IRECT& bounds) : IControl(bounds) {}
  void OnMouseDown(float, float, const IMouseMod&) override { throw std::runtime_error("press failed"); }
  void Draw(IGraphics& g) override {
    ++draws;
    if (failDrawing) throw std::runtime_error("drawing failed");
    g.FillRect(IColor(255, 255, 255, 0), mRECT);
  }
  bool failDrawing = false;
  int draws = 0;
};

TEST_F(X11Window, AnExceptionFromAnEventOrAFrameIsReportedAndTheWindowCarriesOn) {
  auto* thrower = static_cast<Thrower*>(ui->AttachControl(new Thrower(IRECT(50, 0, 100, 50))));
  testing::internal::CaptureStderr();
  MoveTo(75, 25);
  Click(1);
  MoveTo(75, 75);
  Click(1);
  XFlush(test);
  const bool eventsGoOn = RunUntil([&] { return LogEndsWith("D:up"); });

  // Frames that keep failing, then one that works.
  thrower->failDrawing = true;
  ui->SetAllControlsDirty();
  const bool framesGoOn = RunUntil([&] { return thrower->draws >= 3; });
  thrower->failDrawing = false;
  const bool drawsAgain = RunUntil([&] { return !ui->IsDirty(); });
  const std::string errors = testing::internal::GetCapturedStderr();

  EXPECT_TRUE(eventsGoOn);
  EXPECT_TRUE(framesGoOn);
  EXPECT_TRUE(drawsAgain);
  EXPECT_EQ(orveltest::Occurrences(errors, "Editor window: an X event failed: press failed (carrying on)\n"), 1) << errors;
  EXPECT_EQ(orveltest::Occurrences(errors, "Editor window: a frame failed: drawing failed (carrying on)\n"), 1) << errors;
}

// Records the errors that reach it: the host's own handler.
std::vector<std::pair<Display*, int>> gHostErrors;
int RecordHostError(Display* display, XErrorEvent* event) {
  gHostErrors.emplace_back(display, event->error_code);
  return 0;
}

TEST_F(X11Window, XErrorsOnTheEditorsConnectionFailItWhileTheHostsOwnStillReachTheHost) {
  gHostErrors.clear();
  // A host that installs its handler after the first editor opened.
  const XErrorHandler before = XSetErrorHandler(RecordHostError);
  const Window gone = XCreateSimpleWindow(test, DefaultRootWindow(test), 0, 0, 10, 10, 0, 0, 0);
  XDestroyWindow(test, gone);
  XSync(test, False);

  testing::internal::CaptureStderr();
  const auto refused = Open(gone);  // Xlib's default handler would end the process here
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(refused, nullptr);
  EXPECT_NE(errors.find("BadWindow"), std::string::npos) << errors;
  EXPECT_TRUE(gHostErrors.empty());  // the editor's errors never reached the host

  XMapWindow(test, gone);  // the host's own error, still its own
  XSync(test, False);
  ASSERT_EQ(gHostErrors.size(), 1u);
  EXPECT_EQ(gHostErrors[0], std::make_pair(test, static_cast<int>(BadWindow)));

  // The open editor goes on; when the last editor closes the host's handler is back.
  MoveTo(75, 75);
  Click(1);
  XFlush(test);
  EXPECT_TRUE(RunUntil([&] { return LogEndsWith("D:up"); }));
  ui.reset();
  EXPECT_EQ(XSetErrorHandler(before), RecordHostError);
}

TEST_F(X11Window, AHostThatDestroysItsWindowUnderTheEditorEndsNothing) {
  // Xlib's default handler would end the process at the first request on the dead window,
  // and drawing into it would stall in the GL driver.
  XDestroyWindow(test, parent);  // the editor window goes with it
  XSync(test, False);
  int frames = 0;
  auto counter = loop.StartTimer(1, [&] { ++frames; });
  ui->SetAllControlsDirty();
  EXPECT_TRUE(RunUntil([&] { return frames >= 20; }));
  EXPECT_EQ(ui->Capture().width, 0);  // nothing drawn any more
  ui.reset();
}

// The socket descriptors that make opens and keeps open.
std::set<int> SocketsOpenedBy(const std::function<void()>& make) {
  const auto sockets = [] {
    std::set<int> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code error;
      const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
      if (!error && target.string().starts_with("socket:")) found.insert(std::stoi(entry.path().filename().string()));
    }
    return found;
  };
  const std::set<int> before = sockets();
  make();
  std::set<int> opened;
  for (const int fd : sockets())
    if (!before.contains(fd)) opened.insert(fd);
  return opened;
}

TEST_F(X11Window, ALostConnectionLeavesTheWindowBlankAndTheProcessRunning) {
  std::unique_ptr<iplug::igraphics::IGraphicsLinux> editor;
  const std::set<int> connection = SocketsOpenedBy([&] { editor = Open(parent); });
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(connection.size(), 1u);
  testing::internal::CaptureStderr();
  ::shutdown(*connection.begin(), SHUT_RDWR);  // as when the server goes away
  editor->SetAllControlsDirty();
  // The loop turns on (the fixture's editor keeps drawing) without the lost one's watch
  // spinning or anything ending the process.
  int frames = 0;
  auto counter = loop.StartTimer(1, [&] { ++frames; });
  const bool turned = RunUntil([&] { return frames >= 20; });
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(turned);
  EXPECT_NE(errors.find("Editor window: the X connection was lost"), std::string::npos) << errors;
  EXPECT_EQ(editor->Capture().width, 0);
  editor.reset();
  // The fixture's editor, on a connection of its own, goes on answering and drawing.
  MoveTo(75, 75);
  Click(1);
  XFlush(test);
  EXPECT_TRUE(RunUntil([&] { return LogEndsWith("D:up"); }));
  const iplug::RgbaImage image = ui->Capture();
  ASSERT_EQ(image.width, static_cast<int>(150 * kScale));
  const std::uint8_t* blue = image.At(static_cast<int>(125 * kScale), static_cast<int>(25 * kScale));
  EXPECT_EQ(std::vector<int>(blue, blue + 3), (std::vector<int>{0, 0, 255}));
}

}  // namespace
