#pragma once
// The program's own steps of a run (ProgramRun.h) on Windows: the named mutex, the message
// loop, the host on the real device libraries (gStandaloneHost), the main window
// (gMainWindow) with its accelerators, per-monitor DPI awareness. Audio warnings are shown in
// message boxes, owned by the main window once it exists; the end of a stream, noticed on
// RtAudio's thread, reaches the host through the loop. User-interface thread.
#include <memory>
#include <optional>

#include "HostProgramSteps.h"
#include "MainDialog.h"
#include "MessageLoop.h"
#include "SingleInstanceWin.h"
#include "Win32Loop.h"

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
  std::optional<SingleInstanceMutex> mMutex;  // held to the end of the process
  std::unique_ptr<MessageLoop> mLoop;
  std::unique_ptr<iplug::Win32Loop> mEditorLoop;  // the editor's timers
  std::unique_ptr<MainDialog> mWindow;
};
