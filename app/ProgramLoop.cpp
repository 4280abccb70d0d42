#include "ProgramLoop.h"

#include <glib.h>

#include "ProgramRun.h"

ProgramLoop::~ProgramLoop() {
  if (mLoop) g_main_loop_unref(mLoop);
}

int ProgramLoop::Run() {
  if (!mLoop) mLoop = g_main_loop_new(nullptr, FALSE);
  if (!mEnded) g_main_loop_run(mLoop);
  return mExitCode;
}

void ProgramLoop::Quit(int exitCode) {
  if (mEnded) return;
  mEnded = true;
  mExitCode = exitCode;
  if (mLoop) g_main_loop_quit(mLoop);
}

void ProgramLoop::Fail(const std::exception_ptr& error) noexcept {
  ReportProgramFailure(error);
  Quit(kExitFailure);
}
