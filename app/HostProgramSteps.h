#pragma once
// The steps of a run (ProgramRun.h) that are the same on every platform: the command line's
// options given to the host, its initialisation, its audio start and its destruction, all on
// gStandaloneHost. The platform's steps derive from it. User-interface thread.
#include "ProgramRun.h"

class HostProgramSteps : public IProgramSteps {
 public:
  void ApplyOptions(const CommandLineOptions& options) override;
  void InitializeHost() override;
  void StartAudio() override;
  void DestroyHost() noexcept override;
};
