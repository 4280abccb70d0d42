#pragma once
// The standalone program's loop (GLib's default main context, which GTK and the framework's
// timers and watches use) and the exit code it ends with, the guard that every GTK callback
// of the program runs its body through (nothing thrown reaches GTK's C code; an exception is
// reported on the standard error stream and ends the loop with kExitFailure), and the
// termination signals turned into calls on the loop.
// User-interface thread, except Post.
#include <functional>
#include <utility>
#include <vector>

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
  // From now on SIGTERM, SIGINT and SIGHUP no longer end the process: each one runs
  // onSignal through the guard on the loop's thread, from GLib's signal sources on the
  // default context, never from the signal handler. A signal that arrived before Run is
  // handled once the loop runs, one that arrives while a dialog iterates the context in a
  // loop of its own is handled inside that loop, and one that arrives after the loop has
  // ended is ignored, until this object is destroyed. A signal that the process ignores
  // (SIG_IGN, as nohup leaves SIGHUP) stays ignored. Called once.
  void OnTerminationSignals(std::function<void()> onSignal);

  template <class Body>
  void Guard(Body&& body) noexcept {
    RunOrQuit(std::forward<Body>(body), [this](int exitCode) { Quit(exitCode); });
  }

 private:
  static int OnSignal(void* self);

  GMainLoop* mLoop = nullptr;
  bool mEnded = false;
  int mExitCode = 0;
  std::function<void()> mOnSignal;
  std::vector<unsigned int> mSignalSources;
};
