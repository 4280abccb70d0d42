#include "ProgramStepsWin.h"

#include <commctrl.h>

#include <iostream>

#include "MainWindowText.h"
#include "MessageBoxesWin.h"
#include "ResourceIds.h"
#include "StandaloneHost.h"
#include "Win32Window.h"

namespace {

// How long a start waits for a running program without a window (starting, or ending) to
// show one or to end, and how often it looks.
constexpr ULONGLONG kWaitForRunningProgramMs = 5000;
constexpr DWORD kRunningProgramPollMs = 50;

constexpr const char* kRunningWithoutWindowText =
    "Orvel Normalizer is already running, but its window cannot be found.\n\n"
    "It may still be starting or closing. If no window appears, end OrvelNormalizer.exe in the "
    "Task Manager and start the program again.";

}  // namespace

bool ProgramSteps::TakeSingleInstance() {
  const ULONGLONG deadline = ::GetTickCount64() + kWaitForRunningProgramMs;
  for (;;) {
    mMutex.reset();  // its handle would keep an ended program's mutex alive
    mMutex.emplace();
    if (!mMutex->HeldByOther()) return true;
    if (FindWindowTitled(kMainWindowTitle) || ::GetTickCount64() >= deadline) return false;
    ::Sleep(kRunningProgramPollMs);
  }
}

void ProgramSteps::RaiseRunningInstance() {
  if (const HWND window = FindWindowTitled(kMainWindowTitle))
    BringForward(window);
  else
    ShowMessageBox(nullptr, kRunningWithoutWindowText, kMainBoxCaption);
}

bool ProgramSteps::StartPlatform() {
  ::InitCommonControls();
  mLoop = std::make_unique<MessageLoop>();
  mEditorLoop = iplug::Win32Loop::Create();
  if (mEditorLoop) return true;
  std::cerr << "OrvelNormalizer: the editor's timer window cannot be made\n";
  return false;
}

void ProgramSteps::CreateHost() {
  StandaloneHost* host = StandaloneHost::Create();
  // Before the main window opens, a box of its own; then one that the window's close ends.
  host->SetMessageFunc([this](const std::string& text, const std::string& caption) {
    if (mWindow)
      mWindow->ShowMessage(text, caption);
    else
      ShowMessageBox(nullptr, text, caption);
  });
  host->SetPostFunc([loop = mLoop.get()](std::function<void()> task) { loop->Post(std::move(task)); });
}

void ProgramSteps::OpenMainWindow() {
  const HACCEL accelerators = ::LoadAcceleratorsW(iplug::ThisModule(), MAKEINTRESOURCEW(IDR_ACCELERATORS));
  mWindow = std::make_unique<MainDialog>(*mLoop, *mEditorLoop, *mEditorLoop);
  mLoop->SetMainWindow(mWindow->Window(), accelerators);
}

int ProgramSteps::RunLoop() { return mLoop->Run(); }

void ProgramSteps::CloseMainWindow() noexcept {
  if (mLoop) mLoop->Guard([this] { mWindow.reset(); });
}
