/*
 * Runs the steps in order inside one try block, so an exception from any step is reported and
 * becomes kExitFailure.
 */
#include "ProgramRun.h"

#include <iostream>

int RunProgram(IProgramSteps& steps, const CommandLineOptions& options) noexcept {
  int exitCode = kExitFailure;
  try {
    if (!steps.TakeSingleInstance()) {
      if (!options.screenshotPath.empty()) {
        std::cerr << "OrvelNormalizer: another instance is running; no screenshot was saved to "
                  << options.screenshotPath << '\n';
        return kExitScreenshotFailed;
      }
      steps.RaiseRunningInstance();
      return kExitNormal;
    }
    if (!steps.StartPlatform()) return kExitFailure;
    steps.CreateHost();
    steps.ApplyOptions(options);
    steps.InitializeHost();
    steps.StartAudio();
    steps.OpenMainWindow();
    exitCode = steps.RunLoop();
  } catch (...) {
    ReportProgramFailure(std::current_exception());
    exitCode = kExitFailure;
  }
  // The early returns above skip this; it is reached after the loop ends or after any caught
  // exception.
  steps.CloseMainWindow();
  steps.DestroyHost();
  return exitCode;
}
