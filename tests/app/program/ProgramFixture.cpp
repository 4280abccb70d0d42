/*
 * Implements the fixture's helpers on one X display connection of its own, which SetUp opens and
 * TearDown closes. Windows are found by walking the root's children, and input is synthesized with
 * XTest and flushed with XSync so the program can receive it before polling starts. Every search
 * polls: WaitFor up to 30 s and Within up to 1.5 s, both in 20 ms steps. The menu and dialog
 * helpers repeat their clicks and keys, because input sent to a window mapped a moment ago can be
 * lost.
 */
#include "ProgramFixture.h"

#include <chrono>
#include <thread>

#include "FileContents.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace orveltest {
namespace {

// Windows of the programs come and go while the tests look at them: an X error about one
// that has just gone is no failure (Xlib's own handler would end the test).
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

// 1500 steps of 20 ms make 30 s; a last check after the final sleep still counts a condition that
// became true during it.
bool WaitFor(const std::function<bool()>& done) {
  for (int i = 0; i < 1500; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

void ProgramFixture::SetUp() {
  // The handler is set before the display opens, so an error about a window that vanished between
  // XQueryTree and XGetWindowAttributes does not end the process.
  XSetErrorHandler(&IgnoreXError);
  x = XOpenDisplay(nullptr);
  // A failed ASSERT in SetUp ends the test, and TearDown then closes nothing because x stays null.
  ASSERT_NE(x, nullptr) << "no X display: run under xvfb-run";
}

void ProgramFixture::TearDown() {
  if (x) XCloseDisplay(x);
}

std::unique_ptr<ProgramProcess> ProgramFixture::Start(const std::vector<std::string>& arguments) const {
  // The program's output goes to program.log in the temporary home, which Log reads back.
  return std::make_unique<ProgramProcess>(ORVEL_PROGRAM, arguments, home.Root() / "program.log");
}

std::string ProgramFixture::Log() const { return ReadAll(home.Root() / "program.log"); }

std::vector<::Window> ProgramFixture::WindowsTitled(const std::string& title) const {
  std::vector<::Window> found;
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  // XQueryTree lists children bottom-most first, so the last match found is the topmost.
  if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count) == 0) return found;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    char* name = nullptr;
    // This skips unmapped, hidden and override-redirect windows (popups) and unnamed ones;
    // XFetchName allocates the name, which is freed after the comparison.
    if (XGetWindowAttributes(x, children[i], &attributes) != 0 && attributes.map_state == IsViewable &&
        !attributes.override_redirect && XFetchName(x, children[i], &name) != 0 && name) {
      if (title == name) found.push_back(children[i]);
      XFree(name);
    }
  }
  if (children) XFree(children);
  return found;
}

::Window ProgramFixture::MainWindow() const {
  ::Window window = 0;
  WaitFor([&] {
    const std::vector<::Window> windows = WindowsTitled("OrvelNormalizer");
    window = windows.empty() ? 0 : windows.back();
    return window != 0;
  });
  return window;
}

::Window ProgramFixture::Editor(::Window window) const {
  // At each level the search descends into the first viewable InputOutput child and stops at a
  // window that has none. When XQueryTree fails, count stays 0 and the current window is returned.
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

void ProgramFixture::Focus(::Window window) const {
  // RevertToParent sends the focus to the parent if the window is unmapped later.
  XSetInputFocus(x, window, RevertToParent, CurrentTime);
  XSync(x, False);
}

void ProgramFixture::Press(std::initializer_list<KeySym> keys) const {
  // Keys go down in order and come up in reverse, so {Control_L, comma} is a chord: Ctrl down,
  // comma down, comma up, Ctrl up.
  for (const KeySym key : keys) XTestFakeKeyEvent(x, XKeysymToKeycode(x, key), True, CurrentTime);
  for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
    XTestFakeKeyEvent(x, XKeysymToKeycode(x, *key), False, CurrentTime);
  XSync(x, False);
}

void ProgramFixture::Click(::Window window, int px, int py) const {
  ::Window child = 0;
  int rootX = 0, rootY = 0;
  // XTestFakeMotionEvent takes screen coordinates, so the point is first translated from the
  // window to the root.
  XTranslateCoordinates(x, window, DefaultRootWindow(x), px, py, &rootX, &rootY, &child);
  XTestFakeMotionEvent(x, DefaultScreen(x), rootX, rootY, CurrentTime);
  XTestFakeButtonEvent(x, 1, True, CurrentTime);
  XTestFakeButtonEvent(x, 1, False, CurrentTime);
  XSync(x, False);
}

void ProgramFixture::QuitFromTheMenu(::Window window) const {
  ::Window menu = 0;
  // Up to 20 clicks at (20, 10), each followed by up to 1 s (50 × 20 ms) of waiting for a popup to
  // appear.
  for (int attempt = 0; attempt < 20 && !menu; ++attempt) {
    Click(window, 20, 10);
    for (int i = 0; i < 50 && !(menu = PopupMenu()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_NE(menu, 0u) << "the File menu never opened";
  XWindowAttributes attributes{};
  XGetWindowAttributes(x, menu, &attributes);
  // It clicks again only while the same menu is still open; three quarters of the height falls on
  // the lower of two equal items.
  for (int attempt = 0; attempt < 20 && PopupMenu() == menu; ++attempt) {
    Click(menu, attributes.width / 2, attributes.height * 3 / 4);  // the second of two items
    for (int i = 0; i < 50 && PopupMenu() == menu; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

::Window ProgramFixture::PopupMenu() const {
  ::Window root = 0, parent = 0, *children = nullptr, menu = 0;
  unsigned int count = 0;
  XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count);
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    // Only viewable override-redirect windows taller than 20 px count; when several match, the
    // topmost wins.
    if (XGetWindowAttributes(x, children[i], &attributes) != 0 && attributes.override_redirect &&
        attributes.map_state == IsViewable && attributes.height > 20)
      menu = children[i];
  }
  if (children) XFree(children);
  return menu;
}

::Window ProgramFixture::OpenPreferences(::Window main) const {
  // Up to 10 rounds, each waiting up to 1.5 s through Shown.
  for (int attempt = 0; attempt < 10; ++attempt) {
    Focus(main);
    Press({XK_Control_L, XK_comma});
    if (Shown(kPreferences)) {
      const ::Window dialog = WindowsTitled(kPreferences).back();
      // The dialog gets the keyboard, so the keys sent next reach it rather than the main window.
      Focus(dialog);
      return dialog;
    }
  }
  return 0;
}

bool ProgramFixture::ClosePreferencesWith(std::initializer_list<KeySym> keys) const {
  for (int attempt = 0; attempt < 10; ++attempt) {
    // The focus is set again each round, since the topmost dialog may have changed; with no dialog
    // shown, the keys go to whatever holds the focus.
    if (!WindowsTitled(kPreferences).empty()) Focus(WindowsTitled(kPreferences).back());
    Press(keys);
    if (Gone(kPreferences)) return true;
  }
  return false;
}

namespace {

// 75 steps of 20 ms make 1.5 s.
bool Within(const std::function<bool()>& done) {
  for (int i = 0; i < 75; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

}  // namespace

bool ProgramFixture::Shown(const char* title) const {
  return Within([&] { return !WindowsTitled(title).empty(); });
}

bool ProgramFixture::Gone(const char* title) const {
  return Within([&] { return WindowsTitled(title).empty(); });
}

}  // namespace orveltest
