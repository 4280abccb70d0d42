#include "ProgramProcess.h"

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "ServerProcess.h"

extern char** environ;

namespace orveltest {
namespace {

// This process's environment, without the leak check at the program's exit: with GTK's,
// GLib's and Mesa's threads about, LeakSanitizer's stop-the-world tracer now and then
// crashes there ("Tracer caught signal 11") and turns any exit code into 1. The program's
// code is leak-checked in process by the main window's tests. Address errors still end it.
std::vector<std::string> ProgramEnvironment() {
  std::vector<std::string> environment;
  std::string asanOptions = "ASAN_OPTIONS=detect_leaks=0";
  for (char** variable = environ; *variable; ++variable) {
    const std::string entry(*variable);
    if (entry.rfind("ASAN_OPTIONS=", 0) == 0)
      asanOptions = entry + ":detect_leaks=0";
    else
      environment.push_back(entry);
  }
  environment.push_back(asanOptions);
  return environment;
}

}  // namespace

ProgramProcess::ProgramProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                               const std::filesystem::path& log) {
  std::vector<std::string> argv{program.string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const std::vector<std::string> environment = ProgramEnvironment();
  mPid = SpawnLogged(program, argv, &environment, log, true, SIGKILL);
}

ProgramProcess::~ProgramProcess() {
  if (Running()) ::kill(mPid, SIGKILL);
  Wait(10'000);
}

std::optional<int> ProgramProcess::Wait(int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!mExitCode && mPid > 0) {
    int status = 0;
    const pid_t result = ::waitpid(mPid, &status, WNOHANG);
    if (result == mPid)
      mExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    else if (result < 0 || std::chrono::steady_clock::now() >= deadline)
      break;
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return mExitCode;
}

bool ProgramProcess::Running() { return mPid > 0 && !Wait(0); }

}  // namespace orveltest
