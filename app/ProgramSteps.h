#pragma once
// The program's own steps of a run (ProgramRun.h): the single-instance lock, GTK, the host
// on the real device libraries (gStandaloneHost), the main window (gMainWindow) and its
// loop. Audio warnings are shown in message boxes, owned by the main window once it exists;
// the end of a stream, noticed on an audio library's thread, reaches the host through the loop.
// User-interface thread.
#include <memory>
#include <optional>

#include "MainWindow.h"
#include "ProgramLoop.h"
#include "ProgramRun.h"
#include "SingleInstance.h"

class ProgramSteps final : public IProgramSteps {
 public:
  bool TakeSingleInstance() override;
  void RaiseRunningInstance() override;
  bool StartPlatform() override;
  void CreateHost() override;
  void ApplyOptions(const CommandLineOptions& options) override;
  void InitializeHost() override;
  void StartAudio() override;
  void OpenMainWindow() override;
  int RunLoop() override;
  void CloseMainWindow() noexcept override;
  void DestroyHost() noexcept override;

 private:
  std::optional<SingleInstanceLock> mLock;  // held to the end of the process
  ProgramLoop mLoop;
  std::unique_ptr<MainWindow> mWindow;
};
