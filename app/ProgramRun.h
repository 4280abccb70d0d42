#pragma once
// The standalone program's run from start to end, in its order: the single-instance rule,
// the platform, host and plug-in, the command line, the settings, audio driver, devices and
// MIDI, the audio stream, then the main window with the editor, the loop, and the shutdown
// (main window and editor closed, then the host destroyed: audio faded out and closed, MIDI
// closed, plug-in deleted). The steps are the program's (ProgramSteps.h) or a test's.
// User-interface thread.
#include "CommandLine.h"
#include "ProgramExit.h"

class IProgramSteps {
 public:
  virtual ~IProgramSteps() = default;
  // Takes the single-instance lock: false when another instance holds it.
  virtual bool TakeSingleInstance() = 0;
  // Brings the other instance's window to the front, when it has one.
  virtual void RaiseRunningInstance() = 0;
  // The windowing system: false, with the reason on the standard error stream, without one.
  virtual bool StartPlatform() = 0;
  // The host and its plug-in; throws when the plug-in cannot be created.
  virtual void CreateHost() = 0;
  virtual void ApplyOptions(const CommandLineOptions& options) = 0;
  // Settings, audio driver and devices, MIDI ports, the plug-in's first notifications.
  virtual void InitializeHost() = 0;
  // Starts the audio stream with the stored devices (nothing in no-io mode).
  virtual void StartAudio() = 0;
  virtual void OpenMainWindow() = 0;
  // Runs the loop until the main window is gone or a callback failed; returns the exit code.
  virtual int RunLoop() = 0;
  // Closes the main window when it is still open (its editor first).
  virtual void CloseMainWindow() noexcept = 0;
  // Destroys the host when it still exists: the one place that does.
  virtual void DestroyHost() noexcept = 0;
};

// Runs the steps in order and returns the exit code. A start while another instance runs
// raises that instance's window and ends with kExitNormal, or, asked for a screenshot, writes
// none and ends with kExitScreenshotFailed. Every exception from creating the host to the
// end of the loop is reported on the standard error stream and ends the run with
// kExitFailure; whatever was made is closed and destroyed in order on every way out.
int RunProgram(IProgramSteps& steps, const CommandLineOptions& options) noexcept;
