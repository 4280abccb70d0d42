#pragma once
// Runs a helper program (a file dialog, a question box) as a child process with an argument
// vector, never through a shell, and waits for it. User-interface thread; the caller blocks
// until the program ends. Output sizes in bytes.
#include <cstddef>
#include <string>
#include <vector>

namespace iplug {

struct ProgramResult {
  enum EOutcome {
    kNotStarted,  // not found on PATH, not executable, or the process could not be made
    kExited,      // ended by itself: exitCode holds its status
    kAbnormal     // ended by a signal, or its end could not be seen
  };
  EOutcome outcome = kNotStarted;
  int exitCode = -1;
  int error = 0;       // errno of a failed start
  std::string output;  // standard output, at most kMaxProgramOutput bytes (the rest is read and dropped)
};

constexpr std::size_t kMaxProgramOutput = 64 * 1024;

class IProgramRunner {
 public:
  virtual ~IProgramRunner() = default;
  // Runs argv[0], looked up on PATH, with exactly the given arguments; standard input is
  // /dev/null, standard output is captured, standard error is shared with this process.
  // Returns when the program has ended. An empty argv starts nothing.
  virtual ProgramResult Run(const std::vector<std::string>& argv) = 0;
};

// The system's runner: posix_spawnp with the process's environment.
class SpawnProgramRunner final : public IProgramRunner {
 public:
  ProgramResult Run(const std::vector<std::string>& argv) override;
};

}  // namespace iplug
