#pragma once
// What the tests of the Windows program as a user meets it share: the program started as a
// process of its own (under Wine on the virtual display of scripts/windows-tests.sh), in a
// fresh home (TempHome: its settings under %LOCALAPPDATA%, its temporary folder), its windows
// found by title and driven as Windows drives them: menu commands as the menu sends them, keys
// as the keyboard types them (SendInput, to the window in the foreground). The program's heap
// checks itself meanwhile: a freed block is filled, so a use after free reads garbage and
// crashes rather than passing unseen.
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

// The program run with an argument vector, in the given current folder (the test's when
// empty); killed should the test end first.
class ProgramProcess {
 public:
  explicit ProgramProcess(const std::vector<std::wstring>& arguments, const std::filesystem::path& folder = {});
  ~ProgramProcess();
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  // The exit code once it ended; empty while it still runs after timeoutMs. Meanwhile the
  // messages that the program sends to the test's own windows are answered.
  std::optional<DWORD> Wait(DWORD timeoutMs);
  bool Running() { return !Wait(0); }
  DWORD Id() const { return mProcess.dwProcessId; }

 private:
  PROCESS_INFORMATION mProcess{};
};

// The system's heap checks for the program (the image's GlobalFlag: freed blocks filled and
// checked, block ends checked, parameters validated) for the lifetime of the object.
class ScopedHeapChecks {
 public:
  ScopedHeapChecks();
  ~ScopedHeapChecks();
  ScopedHeapChecks(const ScopedHeapChecks&) = delete;
  ScopedHeapChecks& operator=(const ScopedHeapChecks&) = delete;
};

class ProgramWinFixture : public testing::Test {
 protected:
  std::unique_ptr<ProgramProcess> Start(const std::vector<std::wstring>& arguments,
                                        const std::filesystem::path& folder = {}) const {
    return std::make_unique<ProgramProcess>(arguments, folder);
  }
  // The visible top-level windows titled so; of one process only when processId is not 0.
  static std::vector<HWND> WindowsTitled(const wchar_t* title, DWORD processId = 0);
  // The program's visible top-level window titled so once it shows; null when none did.
  static HWND WindowOf(const ProgramProcess& program, const wchar_t* title);
  // The text a dialog box shows: its static texts, one per line.
  static std::wstring DialogText(HWND dialog);
  // The program's main window once it is shown; null when none was.
  static HWND MainWindow();
  // A menu command, as the menu sends it to the window.
  static void Command(HWND window, WORD id);
  // The keys pressed in order, then released in reverse, for the window in the foreground.
  static void Press(std::initializer_list<WORD> virtualKeys);

  std::filesystem::path Settings() const { return home.ConfigHome() / "OrvelNormalizer" / "settings.ini"; }

  TempHome home;
  ScopedHeapChecks heapChecks;
};

}  // namespace orveltest
