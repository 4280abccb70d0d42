#pragma once
// Runs a helper program (a file dialog, a question box) as a child process with an argument
// vector, never through a shell, without waiting for it: the loop the user interface runs
// on watches its output and its end, and a completion reports the outcome. No process is
// left behind: a program is reaped when it ends, and killed and reaped when its owner lets
// go of it first. User-interface thread. Output sizes in bytes.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace iplug {

class IEventSource;
class ITimerFactory;

struct ProgramResult {
  enum EOutcome {
    kExited,   // ended by itself: exitCode holds its status
    kAbnormal  // ended by a signal, or its end could not be seen
  };
  EOutcome outcome = kAbnormal;
  int exitCode = -1;
  std::string output;  // standard output, at most kMaxProgramOutput bytes (the rest is read and dropped)
};

constexpr std::size_t kMaxProgramOutput = 64 * 1024;

// A started program. Destroying it before its completion ran ends the program (killed and
// reaped); the completion then never runs.
class IRunningProgram {
 public:
  virtual ~IRunningProgram() = default;
};

using ProgramCompletion = std::function<void(ProgramResult)>;

// What a start gives: the running program, or null with the errno of the failed start (0
// when the program started but the loop would not follow it; it has been ended again).
struct ProgramStart {
  std::unique_ptr<IRunningProgram> program;
  int error = 0;
};

class IProgramRunner {
 public:
  virtual ~IProgramRunner() = default;
  // Starts argv[0], looked up on PATH, with exactly the given arguments; standard input is
  // /dev/null, standard output is captured, standard error is shared with this process. An
  // empty argv starts nothing. Once the program has ended and been reaped, onEnded runs
  // once, on the user-interface thread from the loop (never inside Start), with the
  // outcome; it may destroy the running program and start others.
  virtual ProgramStart Start(const std::vector<std::string>& argv, ProgramCompletion onEnded) = 0;
};

// The system's runner: posix_spawnp with the process's environment. The output is read as
// it arrives (a watch on the pipe, where the loop offers one) and every kReapPollMs (a
// timer, which the loop must offer), and the end is looked for each time, so a program
// that closes its output early is reaped as well. The timers and the event source must
// outlive the runner and every program it started.
class SpawnProgramRunner final : public IProgramRunner {
 public:
  static constexpr int kReapPollMs = 20;

  SpawnProgramRunner(ITimerFactory& timers, IEventSource& events) : mTimers(timers), mEvents(events) {}
  ProgramStart Start(const std::vector<std::string>& argv, ProgramCompletion onEnded) override;

 private:
  ITimerFactory& mTimers;
  IEventSource& mEvents;
};

}  // namespace iplug
