#include "ProgramRunner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

extern char** environ;

namespace iplug {
namespace {

// Closes a descriptor at the end of a scope.
class ScopedFd {
 public:
  explicit ScopedFd(int fd = -1) : mFd(fd) {}
  ~ScopedFd() { Reset(); }
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;
  int Get() const { return mFd; }
  int* Out() { return &mFd; }
  void Reset() {
    if (mFd >= 0) ::close(mFd);
    mFd = -1;
  }

 private:
  int mFd;
};

// Reads until end of file, keeping at most kMaxProgramOutput bytes: the child never blocks
// on a full pipe.
void Drain(int fd, std::string& output) {
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (got == 0) return;
    const std::size_t room = kMaxProgramOutput - output.size();
    output.append(buffer, std::min(room, static_cast<std::size_t>(got)));
  }
}

}  // namespace

ProgramResult SpawnProgramRunner::Run(const std::vector<std::string>& argv) {
  ProgramResult result;
  if (argv.empty()) return result;

  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    result.error = errno;
    return result;
  }
  ScopedFd readEnd(pipeFds[0]);
  ScopedFd writeEnd(pipeFds[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), STDOUT_FILENO);
  pid_t pid = -1;
  const int spawnError = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawnError != 0) {
    result.error = spawnError;
    return result;
  }

  writeEnd.Reset();  // the child holds the only write end: end of file when it is done
  Drain(readEnd.Get(), result.output);

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      result.outcome = ProgramResult::kAbnormal;  // lost track of the child
      return result;
    }
  }
  if (WIFEXITED(status)) {
    result.outcome = ProgramResult::kExited;
    result.exitCode = WEXITSTATUS(status);
  } else {
    result.outcome = ProgramResult::kAbnormal;
  }
  return result;
}

}  // namespace iplug
