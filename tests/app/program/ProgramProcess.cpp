#include "ProgramProcess.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

extern char** environ;

namespace orveltest {
namespace {

// This process's environment, with the driver pin preloaded; under AddressSanitizer the
// pin may come before its runtime.
std::vector<std::string> ProgramEnvironment() {
  std::vector<std::string> environment;
  std::string asanOptions = "ASAN_OPTIONS=verify_asan_link_order=0";
  for (char** variable = environ; *variable; ++variable) {
    const std::string entry(*variable);
    if (entry.rfind("ASAN_OPTIONS=", 0) == 0)
      asanOptions = entry + ":verify_asan_link_order=0";
    else if (entry.rfind("LD_PRELOAD=", 0) != 0)
      environment.push_back(entry);
  }
  environment.push_back(asanOptions);
  environment.push_back(std::string("LD_PRELOAD=") + ORVEL_MESA_PIN);
  return environment;
}

}  // namespace

ProgramProcess::ProgramProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                               const std::filesystem::path& log) {
  std::vector<std::string> argv{program.string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> args;
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  std::vector<std::string> environment = ProgramEnvironment();
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {  // only calls that are safe after a fork, up to the exec
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (in < 0 || out < 0 || ::dup2(in, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0 ||
        ::dup2(out, STDERR_FILENO) < 0)
      ::_exit(127);
    ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  mPid = pid;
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
