#pragma once
// The program's own steps of a run (ProgramRun.h): the single-instance lock, GTK, the host
// on the real device libraries (gStandaloneHost), the main window (gMainWindow) and its
// loop. Audio warnings are shown in message boxes, owned by the main window once it exists;
// the end of a stream, noticed on an audio library's thread, reaches the host through the loop.
// From the platform's start on, SIGTERM, SIGINT and SIGHUP end the run as File > Quit does
// (MainWindow::EndFromOutside, through the loop): the window closes, the audio fades out.
// User-interface thread.
#include <memory>
#include <optional>

#include "HostProgramSteps.h"
#include "MainWindow.h"
#include "ProgramLoop.h"
#include "SingleInstance.h"

class ProgramSteps final : public HostProgramSteps {
 public:
  bool TakeSingleInstance() override;
  void RaiseRunningInstance() override;
  bool StartPlatform() override;
  void CreateHost() override;
  void OpenMainWindow() override;
  int RunLoop() override;
  void CloseMainWindow() noexcept override;

 private:
  std::optional<SingleInstanceLock> mLock;  // held to the end of the process
  ProgramLoop mLoop;
  std::unique_ptr<MainWindow> mWindow;
};
