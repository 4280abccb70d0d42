/*
 * Forwards each shared step of a run to the matching call on gStandaloneHost.
 */
#include "HostProgramSteps.h"

#include "StandaloneHost.h"

void HostProgramSteps::ApplyOptions(const CommandLineOptions& options) {
  gStandaloneHost->SetScreenshotPath(options.screenshotPath);
  // Taking a screenshot also turns I/O off, even without the no-I/O option.
  gStandaloneHost->SetNoIo(options.noIo || !options.screenshotPath.empty());
}

void HostProgramSteps::InitializeHost() { gStandaloneHost->Initialize(); }

void HostProgramSteps::StartAudio() { gStandaloneHost->ApplyAudioSettings(); }

void HostProgramSteps::DestroyHost() noexcept { StandaloneHost::Destroy(); }
