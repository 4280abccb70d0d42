#pragma once
// What the tests of the Windows program as a user meets it share: the program started as a
// process of its own (under Wine on the virtual display of scripts/windows-tests.sh), in a
// fresh home (TempHome: its settings under %LOCALAPPDATA%), its windows found by title and
// driven as Windows drives them: menu commands as the menu sends them, keys as the keyboard
// types them (SendInput, to the window in the foreground).
#include "Win32Api.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TempHome.h"

namespace orveltest {

constexpr DWORD kExitGuardMs = 30'000;  // a hanging program fails the test instead of hanging it

// Waits (30 s at most) until done() holds; false when it never did.
bool WaitFor(const std::function<bool()>& done);

// The program run with an argument vector; killed should the test end first.
class ProgramProcess {
 public:
  explicit ProgramProcess(const std::vector<std::wstring>& arguments);
  ~ProgramProcess();
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  // The exit code once it ended; empty while it still runs after timeoutMs.
  std::optional<DWORD> Wait(DWORD timeoutMs);
  bool Running() { return !Wait(0); }

 private:
  PROCESS_INFORMATION mProcess{};
};

class ProgramWinFixture : public testing::Test {
 protected:
  std::unique_ptr<ProgramProcess> Start(const std::vector<std::wstring>& arguments) const {
    return std::make_unique<ProgramProcess>(arguments);
  }
  // The visible top-level windows titled so.
  static std::vector<HWND> WindowsTitled(const wchar_t* title);
  // The program's main window once it is shown; null when none was.
  static HWND MainWindow();
  // A menu command, as the menu sends it to the window.
  static void Command(HWND window, WORD id);
  // The keys pressed in order, then released in reverse, for the window in the foreground.
  static void Press(std::initializer_list<WORD> virtualKeys);

  std::filesystem::path Settings() const { return home.ConfigHome() / "OrvelNormalizer" / "settings.ini"; }

  TempHome home;
};

}  // namespace orveltest
