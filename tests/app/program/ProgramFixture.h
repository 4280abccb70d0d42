#pragma once
// What the tests of the program as a user meets it share: the program started as a process
// of its own on an X server of its own (xvfb-run, started by the test's command, without a
// window manager), in a fresh home, its windows found by title and driven with real input
// through XTest.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "ProgramProcess.h"
#include "TempHome.h"

// Last: Xlib's macros reach nothing above.
#include <X11/Xlib.h>

namespace orveltest {

constexpr int kExitGuardMs = 30'000;  // a hanging program fails the test instead of hanging it

// Waits (30 s at most) until done() holds; false when it never did.
bool WaitFor(const std::function<bool()>& done);

class ProgramFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<ProgramProcess> Start(const std::vector<std::string>& arguments) const;
  std::string Log() const;

  // The viewable windows of the screen titled so (no window manager: the top-level windows
  // are the root's children), topmost last.
  std::vector<::Window> WindowsTitled(const std::string& title) const;
  // The program's main window once it is shown; 0 when none was.
  ::Window MainWindow() const;
  // The deepest first child: the editor inside the main window.
  ::Window Editor(::Window window) const;

  void Focus(::Window window) const;
  // Presses and releases the keys in order, then releases the held ones in reverse.
  void Press(std::initializer_list<KeySym> keys) const;
  void Click(::Window window, int px, int py) const;
  // File, then Quit in the menu that opens. A window shown a moment ago may not take the
  // first click yet: File is clicked again until its menu opens.
  void QuitFromTheMenu(::Window window) const;
  // The popup menu shown; 0 when there is none.
  ::Window PopupMenu() const;

  // Ctrl+, on the main window until the preferences dialog shows (keys sent to a window mapped
  // a moment ago can be lost), then the dialog gets the keyboard; 0 when it never showed.
  // Since commands run one after the other, the command that came before has ended once the
  // dialog shows.
  ::Window OpenPreferences(::Window main) const;
  // Sends the keys to the preferences dialog until it has gone.
  bool ClosePreferencesWith(std::initializer_list<KeySym> keys) const;
  // Up to a second and a half for a window of that title to show or go.
  bool Shown(const char* title) const;
  bool Gone(const char* title) const;

  static constexpr const char* kPreferences = "Preferences";

  TempHome home;
  Display* x = nullptr;
};

}  // namespace orveltest
