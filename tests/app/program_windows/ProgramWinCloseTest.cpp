// The Windows program's main window closed while one of its modal loops runs, and its
// screenshot without a temporary folder (ProgramWinFixture.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "FileContents.h"
#include "IniDocument.h"
#include "ProgramWinFixture.h"
#include "ResourceIds.h"

namespace {

namespace fs = std::filesystem;

using orveltest::kExitGuardMs;
using orveltest::WaitFor;

class WinProgramClose : public orveltest::ProgramWinFixture {};

// A close while a dialog or message box of the window runs (the close box cannot be
// clicked then, but the taskbar's "Close window" sends SC_CLOSE, and any program may send
// WM_CLOSE) ends that loop first, as its Cancel (No, OK) button would, then the program.
TEST_F(WinProgramClose, ACloseWhileADialogOfTheWindowRunsEndsTheDialogThenTheProgramWithZero) {
  struct Dialog {
    const char* what;
    WORD command;
    const wchar_t* title;
  };
  const Dialog dialogs[] = {
      {"Preferences", IDM_PREFERENCES, L"Preferences"},
      {"About", IDM_ABOUT, L"Orvel Normalizer"},
      {"Read Manual", IDM_READ_MANUAL, L"Orvel Normalizer"},
      {"the screenshot's question", IDM_SAVE_SCREENSHOT, L"Screenshot Saved"},
  };
  struct Close {
    const char* what;
    UINT message;
    WPARAM wParam;
  };
  const Close closes[] = {{"WM_CLOSE", WM_CLOSE, 0}, {"SC_CLOSE", WM_SYSCOMMAND, SC_CLOSE}};
  for (const Dialog& dialog : dialogs) {
    for (const Close& close : closes) {
      SCOPED_TRACE(std::string(dialog.what) + ", " + close.what);
      auto program = Start({L"--no-io"});
      const HWND window = MainWindow();
      ASSERT_NE(window, nullptr);
      Command(window, dialog.command);
      ASSERT_NE(WindowOf(*program, dialog.title), nullptr);

      ::PostMessageW(window, close.message, close.wParam, 0);
      EXPECT_EQ(program->Wait(kExitGuardMs), 0u);
      EXPECT_TRUE(WindowsTitled(dialog.title, program->Id()).empty());
      EXPECT_TRUE(WindowsTitled(L"OrvelNormalizer").empty());
    }
  }
}

// The program's visible dialog boxes other than its main window (the file dialog).
HWND OtherDialogBox(const orveltest::ProgramProcess& program) {
  for (HWND window = nullptr; (window = ::FindWindowExW(nullptr, window, L"#32770", nullptr));) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    wchar_t title[64] = {};
    ::GetWindowTextW(window, title, 64);
    if (process == program.Id() && ::IsWindowVisible(window) && std::wstring(title) != L"OrvelNormalizer")
      return window;
  }
  return nullptr;
}

// A press and release of the left button at a point of the editor, in pixels (units at 96 DPI).
void Click(HWND editor, int x, int y) {
  POINT screen{x, y};
  ::ClientToScreen(editor, &screen);
  ::SetCursorPos(screen.x, screen.y);
  ::PostMessageW(editor, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  ::PostMessageW(editor, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

// The PRESET menu's "Save preset..." opens the common item dialog on a thread of its own,
// owned by the main window, which it disables; a close of the window ends it too.
TEST_F(WinProgramClose, ThePresetFileDialogIsModalToTheWindowAndGoesWithIt) {
  auto program = Start({L"--no-io"});
  const HWND window = MainWindow();
  ASSERT_NE(window, nullptr);
  const HWND editor = ::FindWindowExW(window, nullptr, nullptr, nullptr);
  ASSERT_NE(editor, nullptr);
  Click(editor, 260, 22);  // PRESET
  ::Sleep(300);            // its menu drawn
  Click(editor, 244, 144);  // the menu's "Save preset..."
  HWND dialog = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (dialog = OtherDialogBox(*program)) != nullptr; }));  // Wine's first is slow
  EXPECT_EQ(::GetWindow(dialog, GW_OWNER), window);
  EXPECT_TRUE(WaitFor([&] { return !::IsWindowEnabled(window); }));

  ::PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(program->Wait(kExitGuardMs), 0u);
  EXPECT_EQ(OtherDialogBox(*program), nullptr);
}

// With audio, through Wine's DirectSound on the test's PulseAudio server: WASAPI picked in the
// preferences and applied fails under Wine, and its warning shows over the dialog. A close
// then ends the warning, and the dialog as Cancel: the pick is not kept.
TEST_F(WinProgramClose, ACloseWhileAnAudioWarningShowsOverThePreferencesEndsBothAsCancel) {
  auto program = Start({});
  const auto answerWarnings = [&] {
    for (const HWND box : WindowsTitled(L"Error", program->Id()))
      ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  };
  // Wine marks no recording device as the default one: the start may say so first.
  ASSERT_TRUE(WaitFor([&] {
    answerWarnings();
    return !WindowsTitled(L"OrvelNormalizer", program->Id()).empty();
  }));
  const HWND window = MainWindow();
  ASSERT_NE(window, nullptr);
  Command(window, IDM_PREFERENCES);
  const HWND preferences = WindowOf(*program, L"Preferences");
  ASSERT_NE(preferences, nullptr);

  const HWND drivers = ::GetDlgItem(preferences, IDC_DRIVER_TYPE);
  ::SendMessageW(drivers, CB_SETCURSEL, 1, 0);
  ::SendMessageW(preferences, WM_COMMAND, MAKEWPARAM(IDC_DRIVER_TYPE, CBN_SELCHANGE), reinterpret_cast<LPARAM>(drivers));
  ::PostMessageW(preferences, WM_COMMAND, MAKEWPARAM(IDC_APPLY, BN_CLICKED), 0);
  ASSERT_NE(WindowOf(*program, L"Error"), nullptr);
  ASSERT_TRUE(::IsWindowVisible(preferences));

  ::PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(program->Wait(kExitGuardMs), 0u);
  EXPECT_TRUE(WindowsTitled(L"Error", program->Id()).empty());
  EXPECT_TRUE(WindowsTitled(L"Preferences", program->Id()).empty());
  EXPECT_EQ(IniDocument(orveltest::ReadAll(Settings())).Get("audio", "driver"), "0");
}

// An environment variable of the test's process, which the program inherits, set for the
// lifetime of the object.
class ScopedVariable {
 public:
  ScopedVariable(const wchar_t* name, const std::wstring& value) : mName(name) {
    std::wstring saved(::GetEnvironmentVariableW(name, nullptr, 0), L'\0');
    if (!saved.empty()) {
      saved.resize(::GetEnvironmentVariableW(name, saved.data(), static_cast<DWORD>(saved.size())));
      mSaved = saved;
    }
    ::SetEnvironmentVariableW(name, value.c_str());
  }
  ~ScopedVariable() { ::SetEnvironmentVariableW(mName, mSaved ? mSaved->c_str() : nullptr); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const wchar_t* mName;
  std::optional<std::wstring> mSaved;
};

// GetTempPathW names the folder of TMP (else TEMP) whether or not it exists.
TEST_F(WinProgramClose, SaveScreenshotWithoutATemporaryFolderSaysItFailedAndWritesNothing) {
  const fs::path missing = home.Root() / "no temporary folder";
  const fs::path current = home.Root() / "current";
  fs::create_directory(current);
  std::unique_ptr<orveltest::ProgramProcess> program;
  {
    const ScopedVariable tmp(L"TMP", missing.wstring());
    const ScopedVariable temp(L"TEMP", missing.wstring());
    program = Start({L"--no-io"}, current);
  }
  const HWND window = MainWindow();
  ASSERT_NE(window, nullptr);
  Command(window, IDM_SAVE_SCREENSHOT);
  const HWND box = WindowOf(*program, L"Error");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(DialogText(box), L"Failed to save screenshot\n");
  EXPECT_TRUE(WindowsTitled(L"Screenshot Saved", program->Id()).empty());
  EXPECT_TRUE(fs::is_empty(current));
  EXPECT_FALSE(fs::exists(missing));

  ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  EXPECT_TRUE(WaitFor([&] { return WindowsTitled(L"Error", program->Id()).empty(); }));
  Command(window, IDM_QUIT);
  EXPECT_EQ(program->Wait(kExitGuardMs), 0u);
}

}  // namespace
