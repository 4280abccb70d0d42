#pragma once
// The standalone program run as a process of its own, with an argument vector (no shell),
// this process's environment (no leak check at its exit), and its output in a log file;
// killed and reaped should the test end first.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orveltest {

class ProgramProcess {
 public:
  ProgramProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                 const std::filesystem::path& log);
  // SIGKILL and reap when it still runs.
  ~ProgramProcess();
  ProgramProcess(const ProgramProcess&) = delete;
  ProgramProcess& operator=(const ProgramProcess&) = delete;

  // The exit code once it ended (minus the signal's number when a signal ended it); empty
  // while it still runs after timeoutMs. A guard against a hanging test, not a measurement.
  std::optional<int> Wait(int timeoutMs);
  bool Running();
  pid_t Pid() const { return mPid; }

 private:
  pid_t mPid = -1;
  std::optional<int> mExitCode;
};

}  // namespace orveltest
