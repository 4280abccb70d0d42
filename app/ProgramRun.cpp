#include "ProgramRun.h"

#include <iostream>

void ReportProgramFailure(const std::exception_ptr& error) noexcept {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    std::cerr << "OrvelNormalizer: " << e.what() << '\n';
  } catch (...) {
    std::cerr << "OrvelNormalizer: an exception of unknown type\n";
  }
}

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
  steps.CloseMainWindow();
  steps.DestroyHost();
  return exitCode;
}
