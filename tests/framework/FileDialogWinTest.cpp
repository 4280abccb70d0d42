// The common item dialog as the file prompt, driven as a user would through its windows: it
// opens on a thread of its own while the loop goes on, answers through the loop's timer,
// asks before replacing, is modal to the editor's top-level window, and is closed, unanswered,
// when its prompt goes first.
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "FakeTimerFactory.h"
#include "FileContents.h"
#include "FileDialogWin.h"
#include "TempHome.h"

namespace {

namespace fs = std::filesystem;
using iplug::EFileAction;
using iplug::igraphics::FileDialogWin;

// A visible dialog box of this process (the file dialog or a message box) with that title
// (any title when empty); null when there is none.
HWND FindDialog(const std::wstring& title = {}) {
  struct Search {
    std::wstring title;
    HWND found = nullptr;
  } search{title};
  ::EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(parameter);
        DWORD process = 0;
        ::GetWindowThreadProcessId(window, &process);
        wchar_t className[64] = L"";
        ::GetClassNameW(window, className, 64);
        wchar_t text[256] = L"";
        ::GetWindowTextW(window, text, 256);
        if (process != ::GetCurrentProcessId() || !::IsWindowVisible(window) || std::wstring(className) != L"#32770" ||
            (!s.title.empty() && s.title != text))
          return TRUE;
        s.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

class FileDialogWinTest : public testing::Test {
 protected:
  // Opens the prompt; its answer lands in answer.
  bool Open(EFileAction action, const std::string& name) {
    return dialog->Open(name, temp.Root().string(), action, "orvelpreset",
                        [this](const std::string& chosen) { answer = chosen; });
  }
  // Turns the loop (the prompt's timer, this thread's messages) until done holds; false after
  // 40 s (Wine may take many seconds to show its first dialog in a new prefix).
  bool RunUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      MSG message;
      while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
      timers.Fire();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  // Waits for a dialog with that title and presses its button.
  bool Press(const std::wstring& title, int button) {
    HWND window = nullptr;
    if (!RunUntil([&] { return (window = FindDialog(title)) != nullptr; })) return false;
    return ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0) != 0;
  }

  orveltest::TempHome temp;
  orveltest::FakeTimerFactory timers;
  std::unique_ptr<FileDialogWin> dialog = std::make_unique<FileDialogWin>(timers);
  std::optional<std::string> answer;
};

TEST_F(FileDialogWinTest, OpenReturnsAtOnceTakesOneAtATimeAndAnswersFromTheLoop) {
  ASSERT_TRUE(orveltest::WriteAll(temp.Root() / "mine.orvelpreset", "x"));
  ASSERT_TRUE(Open(EFileAction::Open, "mine.orvelpreset"));
  EXPECT_TRUE(dialog->IsOpen());
  EXPECT_TRUE(timers.Running());
  EXPECT_FALSE(Open(EFileAction::Save, ""));  // one at a time
  ASSERT_TRUE(RunUntil([] { return FindDialog() != nullptr; }));
  timers.Fire();
  EXPECT_FALSE(answer.has_value());  // the loop goes on while the dialog is shown

  ASSERT_TRUE(Press(L"", IDOK));  // takes the suggested name
  ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
  EXPECT_TRUE(fs::equivalent(fs::path(*answer), temp.Root() / "mine.orvelpreset")) << *answer;
  EXPECT_FALSE(dialog->IsOpen());
  EXPECT_FALSE(timers.Running());
  EXPECT_EQ(FindDialog(), nullptr);

  ASSERT_TRUE(Open(EFileAction::Open, ""));  // the next one, cancelled
  ASSERT_TRUE(Press(L"", IDCANCEL));
  ASSERT_TRUE(RunUntil([&] { return !dialog->IsOpen(); }));
  EXPECT_EQ(answer, "");
}

TEST_F(FileDialogWinTest, SaveAppendsTheExtensionAndAsksBeforeReplacingTheFinalFile) {
  ASSERT_TRUE(orveltest::WriteAll(temp.Root() / "taken.orvelpreset", "old"));
  ASSERT_TRUE(Open(EFileAction::Save, "taken"));
  ASSERT_TRUE(Press(L"", IDOK));
  ASSERT_TRUE(Press(FileDialogWin::kReplaceTitle, IDNO));  // "no": the dialog comes again
  ASSERT_TRUE(RunUntil([] { return FindDialog() != nullptr && !FindDialog(FileDialogWin::kReplaceTitle); }));
  EXPECT_FALSE(answer.has_value());
  ASSERT_TRUE(Press(L"", IDOK));  // at the final name now
  ASSERT_TRUE(Press(FileDialogWin::kReplaceTitle, IDYES));
  ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
  EXPECT_TRUE(fs::equivalent(fs::path(*answer), temp.Root() / "taken.orvelpreset")) << *answer;
  EXPECT_EQ(orveltest::ReadAll(temp.Root() / "taken.orvelpreset"), "old");  // the prompt writes nothing

  ASSERT_TRUE(Open(EFileAction::Save, "fresh.txt"));  // a new name is not asked about
  ASSERT_TRUE(Press(L"", IDOK));
  ASSERT_TRUE(RunUntil([&] { return !dialog->IsOpen(); }));
  EXPECT_EQ(fs::path(*answer).filename(), "fresh.txt.orvelpreset");
}

TEST_F(FileDialogWinTest, ADialogDestroyedWhileShownClosesAndNeverAnswers) {
  for (const EFileAction action : {EFileAction::Open, EFileAction::Save}) {
    ASSERT_TRUE(Open(action, ""));
    ASSERT_TRUE(RunUntil([] { return FindDialog() != nullptr; }));
    dialog.reset();
    EXPECT_EQ(FindDialog(), nullptr);
    EXPECT_FALSE(timers.Running());
    dialog = std::make_unique<FileDialogWin>(timers);
  }
  // While the replace question is shown.
  ASSERT_TRUE(orveltest::WriteAll(temp.Root() / "taken.orvelpreset", "old"));
  ASSERT_TRUE(Open(EFileAction::Save, "taken"));
  ASSERT_TRUE(Press(L"", IDOK));
  ASSERT_TRUE(RunUntil([] { return FindDialog(FileDialogWin::kReplaceTitle) != nullptr; }));
  dialog.reset();
  EXPECT_EQ(FindDialog(), nullptr);
  EXPECT_FALSE(answer.has_value());
}

// A host's top-level window with the editor as a child window, on the test's thread.
class EditorInAWindow {
 public:
  EditorInAWindow()
      : mTop(::CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300, nullptr,
                               nullptr, nullptr, nullptr)),
        mEditor(::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, mTop, nullptr, nullptr,
                                  nullptr)) {}
  ~EditorInAWindow() { ::DestroyWindow(mTop); }
  EditorInAWindow(const EditorInAWindow&) = delete;
  EditorInAWindow& operator=(const EditorInAWindow&) = delete;

  HWND Top() const { return mTop; }
  HWND Editor() const { return mEditor; }

 private:
  HWND mTop;
  HWND mEditor;
};

TEST_F(FileDialogWinTest, TheEditorsTopLevelWindowOwnsTheDialogAndTheQuestionAndIsDisabledWhileTheyShow) {
  const EditorInAWindow host;
  ASSERT_NE(host.Editor(), nullptr);
  dialog = std::make_unique<FileDialogWin>(timers, host.Editor());
  ASSERT_TRUE(Open(EFileAction::Open, ""));
  ASSERT_TRUE(RunUntil([] { return FindDialog() != nullptr; }));
  EXPECT_EQ(::GetWindow(FindDialog(), GW_OWNER), host.Top());
  EXPECT_TRUE(RunUntil([&] { return !::IsWindowEnabled(host.Top()); }));
  ASSERT_TRUE(Press(L"", IDCANCEL));
  ASSERT_TRUE(RunUntil([&] { return !dialog->IsOpen(); }));
  EXPECT_TRUE(::IsWindowEnabled(host.Top()));

  ASSERT_TRUE(orveltest::WriteAll(temp.Root() / "taken.orvelpreset", "old"));
  ASSERT_TRUE(Open(EFileAction::Save, "taken"));
  ASSERT_TRUE(Press(L"", IDOK));
  HWND question = nullptr;
  ASSERT_TRUE(RunUntil([&] { return (question = FindDialog(FileDialogWin::kReplaceTitle)) != nullptr; }));
  EXPECT_EQ(::GetWindow(question, GW_OWNER), host.Top());
  EXPECT_TRUE(RunUntil([&] { return !::IsWindowEnabled(host.Top()); }));
  dialog.reset();  // while the question shows
  EXPECT_EQ(FindDialog(), nullptr);
  EXPECT_TRUE(::IsWindowEnabled(host.Top()));
}

// The closing dialog's thread enables its owner and waits for this thread to take that in.
TEST_F(FileDialogWinTest, APromptDestroyedWhileItsOwnedDialogShowsClosesItAndEnablesTheOwnerAtOnce) {
  const EditorInAWindow host;
  ASSERT_NE(host.Editor(), nullptr);
  dialog = std::make_unique<FileDialogWin>(timers, host.Editor());
  ASSERT_TRUE(Open(EFileAction::Save, ""));
  ASSERT_TRUE(RunUntil([&] { return FindDialog() != nullptr && !::IsWindowEnabled(host.Top()); }));
  dialog.reset();
  EXPECT_EQ(FindDialog(), nullptr);
  EXPECT_TRUE(::IsWindowEnabled(host.Top()));
  EXPECT_FALSE(answer.has_value());
}

TEST(FileDialogWin, TheDefaultExtensionLooksAtTheFileNameAfterEitherSeparator) {
  struct Case {
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"C:\\d\\my", "C:\\d\\my.orvelpreset"},
      {"C:\\d\\my.orvelpreset", "C:\\d\\my.orvelpreset"},
      {"C:\\set.orvelpreset\\my", "C:\\set.orvelpreset\\my.orvelpreset"},
      {"C:/set.orvelpreset/my", "C:/set.orvelpreset/my.orvelpreset"},
      {"C:\\d/my.orvelpreset.bak", "C:\\d/my.orvelpreset.bak"},
  };
  for (const Case& c : cases) EXPECT_EQ(iplug::WithDefaultExtension(c.path, "orvelpreset"), c.expected) << c.path;
}

}  // namespace
