/*
 * Puts the run steps on GTK, the lock file and the host. Signals close the main window, host
 * messages become message boxes, and host tasks from any thread go through the loop.
 */
#include "ProgramSteps.h"

#include <gtk/gtk.h>

#include <iostream>

#include "MainWindowText.h"
#include "MessageBoxes.h"
#include "RunningWindow.h"
#include "StandaloneHost.h"

bool ProgramSteps::TakeSingleInstance() {
  mLock.emplace(SingleInstanceLock::DefaultPath());
  // Any state except being held by another process lets this instance go on.
  return mLock->State() != SingleInstanceLock::kHeldByOther;
}

void ProgramSteps::RaiseRunningInstance() { RaiseWindowTitled(kMainWindowTitle); }

bool ProgramSteps::StartPlatform() {
  // First: the audio may play before the window exists, and a signal that comes meanwhile
  // waits for the loop.
  mLoop.OnTerminationSignals([this] {
    if (mWindow) mWindow->EndFromOutside();
  });
  if (gtk_init_check(nullptr, nullptr)) return true;
  std::cerr << "OrvelNormalizer: the display cannot be opened (is DISPLAY set?)\n";
  return false;
}

void ProgramSteps::CreateHost() {
  StandaloneHost* host = StandaloneHost::Create();
  host->SetMessageFunc(
      [](const std::string& text, const std::string& caption) { ShowMessageBox(gMainWindow, text, caption); });
  // Tasks the host posts from other threads run on the loop's thread.
  host->SetPostFunc([this](std::function<void()> task) { mLoop.Post(std::move(task)); });
}

void ProgramSteps::OpenMainWindow() { mWindow = std::make_unique<MainWindow>(mLoop); }

int ProgramSteps::RunLoop() { return mLoop.Run(); }

void ProgramSteps::CloseMainWindow() noexcept {
  // Goes through the guard because this step is noexcept: a throw while closing the window is
  // reported, not left to end the process.
  mLoop.Guard([this] { mWindow.reset(); });
}
