// The standalone program as a user meets it: started as a process of its own on an X server
// of its own (xvfb-run, started by the test's command, without a window manager), in a fresh
// home, and driven with real input through XTest.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FileContents.h"
#include "ImageCompare.h"
#include "JackTestClient.h"
#include "OffscreenEditor.h"
#include "ProgramProcess.h"
#include "ServerProcess.h"
#include "TempHome.h"

// Last: Xlib's macros reach nothing above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

namespace fs = std::filesystem;

using orveltest::ProgramProcess;

constexpr int kExitGuardMs = 30'000;  // a hanging program fails the test instead of hanging it

// Waits (30 s at most) until done() holds; false when it never did.
bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 1500; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

// Windows of the programs come and go while the tests look at them: an X error about one
// that has just gone is no failure (Xlib's own handler would end the test).
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

class Program : public testing::Test {
 protected:
  void SetUp() override {
    XSetErrorHandler(&IgnoreXError);
    x = XOpenDisplay(nullptr);
    ASSERT_NE(x, nullptr) << "no X display: run under xvfb-run";
  }
  void TearDown() override {
    if (x) XCloseDisplay(x);
  }

  std::unique_ptr<ProgramProcess> Start(const std::vector<std::string>& arguments) const {
    return std::make_unique<ProgramProcess>(ORVEL_PROGRAM, arguments, home.Root() / "program.log");
  }
  std::string Log() const { return orveltest::ReadAll(home.Root() / "program.log"); }

  // The viewable windows of the screen titled so (no window manager: the top-level windows
  // are the root's children), topmost last.
  std::vector<::Window> WindowsTitled(const std::string& title) const {
    std::vector<::Window> found;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count) == 0) return found;
    for (unsigned int i = 0; i < count; ++i) {
      XWindowAttributes attributes{};
      char* name = nullptr;
      if (XGetWindowAttributes(x, children[i], &attributes) != 0 && attributes.map_state == IsViewable &&
          !attributes.override_redirect && XFetchName(x, children[i], &name) != 0 && name) {
        if (title == name) found.push_back(children[i]);
        XFree(name);
      }
    }
    if (children) XFree(children);
    return found;
  }

  // The program's main window once it is shown.
  ::Window MainWindow() const {
    ::Window window = 0;
    WaitFor([&] {
      const std::vector<::Window> windows = WindowsTitled("OrvelNormalizer");
      window = windows.empty() ? 0 : windows.back();
      return window != 0;
    });
    return window;
  }

  // The deepest first child: the editor inside the main window.
  ::Window Editor(::Window window) const {
    for (;;) {
      ::Window root = 0, parent = 0, *children = nullptr;
      unsigned int count = 0;
      XQueryTree(x, window, &root, &parent, &children, &count);
      ::Window next = 0;
      for (unsigned int i = 0; i < count && !next; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(x, children[i], &attributes) != 0 && attributes.c_class == InputOutput &&
            attributes.map_state == IsViewable)
          next = children[i];
      }
      if (children) XFree(children);
      if (!next) return window;
      window = next;
    }
  }

  // Presses and releases the keys in order, then releases the held ones in reverse.
  void Press(std::initializer_list<KeySym> keys) const {
    for (const KeySym key : keys) XTestFakeKeyEvent(x, XKeysymToKeycode(x, key), True, CurrentTime);
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
      XTestFakeKeyEvent(x, XKeysymToKeycode(x, *key), False, CurrentTime);
    XSync(x, False);
  }

  void Click(::Window window, int px, int py) const {
    ::Window child = 0;
    int rootX = 0, rootY = 0;
    XTranslateCoordinates(x, window, DefaultRootWindow(x), px, py, &rootX, &rootY, &child);
    XTestFakeMotionEvent(x, DefaultScreen(x), rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(x, 1, True, CurrentTime);
    XTestFakeButtonEvent(x, 1, False, CurrentTime);
    XSync(x, False);
  }

  // File, then Quit in the menu that opens. A window shown a moment ago may not take the
  // first click yet: File is clicked again until its menu opens.
  void QuitFromTheMenu(::Window window) const {
    ::Window menu = 0;
    for (int attempt = 0; attempt < 20 && !menu; ++attempt) {
      Click(window, 20, 10);
      for (int i = 0; i < 50 && !(menu = PopupMenu()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_NE(menu, 0u) << "the File menu never opened";
    XWindowAttributes attributes{};
    XGetWindowAttributes(x, menu, &attributes);
    for (int attempt = 0; attempt < 20 && PopupMenu() == menu; ++attempt) {
      Click(menu, attributes.width / 2, attributes.height * 3 / 4);  // the second of two items
      for (int i = 0; i < 50 && PopupMenu() == menu; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  ::Window PopupMenu() const {
    ::Window root = 0, parent = 0, *children = nullptr, menu = 0;
    unsigned int count = 0;
    XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count);
    for (unsigned int i = 0; i < count; ++i) {
      XWindowAttributes attributes{};
      if (XGetWindowAttributes(x, children[i], &attributes) != 0 && attributes.override_redirect &&
          attributes.map_state == IsViewable && attributes.height > 20)
        menu = children[i];
    }
    if (children) XFree(children);
    return menu;
  }

  orveltest::TempHome home;
  Display* x = nullptr;
};

TEST_F(Program, AScreenshotStartSavesTheEditorAtTheScreensScaleAndEnds) {
  for (const int scale : {1, 2}) {
    ::setenv("GDK_SCALE", std::to_string(scale).c_str(), 1);
    const fs::path shot = home.Root() / ("shot " + std::to_string(scale) + ".png");  // a blank in the path
    auto program = Start({"--no-io", "--screenshot", shot.string()});
    EXPECT_EQ(program->Wait(kExitGuardMs), 0) << Log();
    ::unsetenv("GDK_SCALE");

    const iplug::RgbaImage image = orveltest::ReadPng(shot);
    ASSERT_EQ(image.width, 624 * scale);
    ASSERT_EQ(image.height, 496 * scale);
    std::unique_ptr<OrvelNormalizer> plug = CreatePluginInstance(iplug::InstanceInfo{});
    orveltest::OffscreenEditor editor(*plug, static_cast<float>(scale));
    ASSERT_TRUE(editor.Ready());
    iplug::RgbaImage expected = editor.Render();
    for (std::size_t i = 3; i < expected.pixels.size(); i += 4) expected.pixels[i] = 255;
    const orveltest::ImageDifference difference = orveltest::Compare(image, expected);
    // The program's window has run its idle timer (the graph's fader mark is drawn); the
    // two renderers may round a level apart.
    EXPECT_LE(difference.FractionBeyondMaxStep(image), orveltest::kMaxFraction)
        << "scale " << scale << ", largest step " << difference.largestStep;
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) ASSERT_EQ(image.pixels[i], 255);
  }
}

TEST_F(Program, AScreenshotThatCannotBeSavedEndsWithTwo) {
  const fs::path shot = home.Root() / "missing" / "shot.png";
  auto program = Start({"--screenshot", shot.string()});
  EXPECT_EQ(program->Wait(kExitGuardMs), 2);
  EXPECT_NE(Log().find(shot.string()), std::string::npos) << Log();
  EXPECT_FALSE(fs::exists(shot));
}

TEST_F(Program, ASecondStartRaisesTheFirstAndEndsAndAScreenshotStartThenFails) {
  auto first = Start({"--no-io"});
  const ::Window window = MainWindow();
  ASSERT_NE(window, 0u) << Log();
  XSetInputFocus(x, PointerRoot, RevertToPointerRoot, CurrentTime);
  XSync(x, False);

  auto second = Start({});
  EXPECT_EQ(second->Wait(kExitGuardMs), 0);
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(x, &focus, &revert);
  EXPECT_EQ(focus, window);  // brought to the front and given the keyboard

  const fs::path shot = home.Root() / "shot.png";
  auto screenshot = Start({"--screenshot", shot.string()});
  EXPECT_EQ(screenshot->Wait(kExitGuardMs), 2);
  EXPECT_FALSE(fs::exists(shot));
  EXPECT_TRUE(first->Running());
  EXPECT_EQ(WindowsTitled("OrvelNormalizer").size(), 1u);
}

TEST_F(Program, OfStartsRacingEachOtherExactlyOneRuns) {
  std::vector<std::unique_ptr<ProgramProcess>> programs;
  for (int i = 0; i < 3; ++i) programs.push_back(Start({"--no-io"}));
  int ended = 0;
  ASSERT_TRUE(WaitFor([&] {
    ended = 0;
    for (auto& program : programs) ended += program->Running() ? 0 : 1;
    return ended == 2;
  })) << Log();
  for (auto& program : programs) {
    if (!program->Running()) {
      EXPECT_EQ(program->Wait(0), 0);
    }
  }
  ASSERT_NE(MainWindow(), 0u);
  EXPECT_EQ(WindowsTitled("OrvelNormalizer").size(), 1u);
  ended = 0;
  for (auto& program : programs) ended += program->Running() ? 0 : 1;
  EXPECT_EQ(ended, 2);  // the one left runs on
}

TEST_F(Program, CtrlShiftSWhileTheEditorHasTheKeyboardSavesIntoTmpdirAndAsksToOpenIt) {
  auto program = Start({"--no-io"});
  const ::Window window = MainWindow();
  ASSERT_NE(window, 0u) << Log();
  XSetInputFocus(x, Editor(window), RevertToParent, CurrentTime);
  Press({XK_Control_L, XK_Shift_L, XK_s});

  ASSERT_TRUE(WaitFor([&] { return !WindowsTitled("Screenshot Saved").empty(); })) << Log();
  std::vector<fs::path> shots;
  for (const auto& entry : fs::directory_iterator(std::getenv("TMPDIR")))
    if (entry.path().extension() == ".png") shots.push_back(entry.path());
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].filename().string().rfind("Orvel Normalizer_screenshot_", 0), 0u) << shots[0];
  const iplug::RgbaImage image = orveltest::ReadPng(shots[0]);
  EXPECT_EQ(image.width, 624);
  EXPECT_EQ(image.height, 496);

  // The question holds the keyboard until it is answered (Escape: no).
  XSetInputFocus(x, WindowsTitled("Screenshot Saved").at(0), RevertToParent, CurrentTime);
  Press({XK_Escape});
  ASSERT_TRUE(WaitFor([&] { return WindowsTitled("Screenshot Saved").empty(); }));
  QuitFromTheMenu(window);
  EXPECT_EQ(program->Wait(kExitGuardMs), 0) << Log();
}

TEST_F(Program, QuitFromTheMenuEndsWithZero) {
  auto program = Start({"--no-io"});
  const ::Window window = MainWindow();
  ASSERT_NE(window, 0u) << Log();
  QuitFromTheMenu(window);
  EXPECT_EQ(program->Wait(kExitGuardMs), 0) << Log();
  EXPECT_TRUE(WindowsTitled("OrvelNormalizer").empty());
}

TEST_F(Program, QuitFromTheMenuWhileJackAudioRunsFadesOutClosesAndEndsWithZero) {
  if (!orveltest::ServerProcess::Installed("jackd")) GTEST_SKIP() << "jackd is not installed";
  orveltest::JackServer server;
  ASSERT_TRUE(server.Ready()) << "the JACK server did not start";
  fs::create_directories(home.ConfigHome() / "OrvelNormalizer");
  ASSERT_TRUE(orveltest::WriteAll(home.ConfigHome() / "OrvelNormalizer" / "settings.ini",
                                  "[audio]\r\ndriver=1\r\nsr=48000\r\n"));
  auto program = Start({});
  const ::Window window = MainWindow();
  ASSERT_NE(window, 0u) << Log();
  const orveltest::JackTestClient probe("orvelprobe", 0, 0, 0.0, 0.0, 0);
  ASSERT_TRUE(probe.Active());
  ASSERT_TRUE(WaitFor([&] { return probe.Ports("^RtApiJack:", 0).size() == 4; })) << Log();  // a duplex stream

  QuitFromTheMenu(window);
  EXPECT_EQ(program->Wait(kExitGuardMs), 0) << Log();
  EXPECT_TRUE(probe.Ports("^RtApiJack:", 0).empty());
}

}  // namespace
