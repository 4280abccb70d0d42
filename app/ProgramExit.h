#pragma once
// How the standalone program ends: its exit codes, and the report of an exception that ends
// it. Any thread.
#include <exception>

enum EExitCode : int {
  kExitNormal = 0,            // also a start while another instance runs
  kExitFailure = 1,           // an exception reached the top, or no plug-in or display
  kExitScreenshotFailed = 2,  // the "--screenshot" file was not written
};

// Reports an exception that ends the run on the standard error stream.
void ReportProgramFailure(const std::exception_ptr& error) noexcept;

// Runs body; when it throws, the exception is reported and quit(kExitFailure) ends the loop:
// the guard of every callback of the program's loop.
template <class Body, class Quit>
void RunOrQuit(Body&& body, Quit&& quit) noexcept {
  try {
    body();
  } catch (...) {
    ReportProgramFailure(std::current_exception());
    quit(kExitFailure);
  }
}
