#pragma once
// The standalone program's loop (GLib's default main context, which GTK and the framework's
// timers and watches use) and the exit code it ends with, and the guard that every GTK
// callback of the program runs its body through: nothing thrown reaches GTK's C code; an
// exception is reported on the standard error stream and ends the loop with kExitFailure.
// User-interface thread, except Post.
#include <functional>
#include <utility>

#include "ProgramExit.h"

typedef struct _GMainLoop GMainLoop;

class ProgramLoop {
 public:
  ProgramLoop() = default;
  ~ProgramLoop();
  ProgramLoop(const ProgramLoop&) = delete;
  ProgramLoop& operator=(const ProgramLoop&) = delete;

  // Runs until Quit (at once when it was called before); returns the exit code.
  int Run();
  // Ends the loop with the exit code; the first call decides it.
  void Quit(int exitCode);
  bool Ended() const { return mEnded; }
  // Queues the task to run through the guard on the loop's thread, after what the loop is
  // doing now. Any thread. A task still queued when the loop ends does not run.
  void Post(std::function<void()> task);
  int ExitCode() const { return mExitCode; }

  template <class Body>
  void Guard(Body&& body) noexcept {
    RunOrQuit(std::forward<Body>(body), [this](int exitCode) { Quit(exitCode); });
  }

 private:

  GMainLoop* mLoop = nullptr;
  bool mEnded = false;
  int mExitCode = 0;
};
