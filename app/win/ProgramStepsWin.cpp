#include "ProgramStepsWin.h"

#include <commctrl.h>

#include <iostream>

#include "DpiAwareness.h"
#include "MainWindowText.h"
#include "MessageBoxesWin.h"
#include "ResourceIds.h"
#include "StandaloneHost.h"
#include "Win32Window.h"

bool ProgramSteps::TakeSingleInstance() {
  mMutex.emplace();
  return !mMutex->HeldByOther();
}

void ProgramSteps::RaiseRunningInstance() { RaiseWindowTitled(kMainWindowTitle); }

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
  host->SetMessageFunc(
      [](const std::string& text, const std::string& caption) { ShowMessageBox(gMainWindow, text, caption); });
  host->SetPostFunc([loop = mLoop.get()](std::function<void()> task) { loop->Post(std::move(task)); });
}

void ProgramSteps::OpenMainWindow() {
  const HACCEL accelerators = ::LoadAcceleratorsW(iplug::ThisModule(), MAKEINTRESOURCEW(IDR_ACCELERATORS));
  BecomePerMonitorDpiAware();
  mWindow = std::make_unique<MainDialog>(*mLoop, *mEditorLoop, *mEditorLoop);
  mLoop->SetMainWindow(mWindow->Window(), accelerators);
}

int ProgramSteps::RunLoop() { return mLoop->Run(); }

void ProgramSteps::CloseMainWindow() noexcept {
  if (mLoop) mLoop->Guard([this] { mWindow.reset(); });
}
