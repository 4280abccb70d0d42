#pragma once
// The program's own steps of a run (ProgramRun.h) on Windows: the named mutex, the message
// loop, the host on the real device libraries (gStandaloneHost), the main window
// (gMainWindow) with its accelerators. Audio warnings are shown in message boxes, owned by
// the main window once it exists; the end of a stream, noticed on RtAudio's thread, reaches
// the host through the loop. User-interface thread.
//
// A start that finds the mutex held while no window of the running program shows (it is
// starting, or ending) waits up to 5 s for that window, which it then brings forward, or for
// the mutex to go, which it then takes; after that it says in a message box that the program
// runs without a window.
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
