#include "ProgramRunner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "IEventSource.h"
#include "ITimer.h"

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
  // Gives the descriptor up without closing it.
  int Release() { return std::exchange(mFd, -1); }
  void Reset() {
    if (mFd >= 0) ::close(mFd);
    mFd = -1;
  }

 private:
  int mFd;
};

// At most this much output is read per call from the loop: a program that writes without
// end cannot hold the user-interface thread.
constexpr int kMaxReadsPerCall = 16;

// A child process, its output pipe and the watch and timer that follow it.
class SpawnedProgram final : public IRunningProgram {
 public:
  SpawnedProgram(int output, ProgramCompletion onEnded) : mOutput(output), mOnEnded(std::move(onEnded)) {}

  ~SpawnedProgram() override {
    mWatch.reset();
    mTimer.reset();
    if (mPid <= 0) return;
    // Only a child that is still ours: one that something else reaped already (a host that
    // ignores SIGCHLD) is never signalled, as its number may belong to another process now.
    int status = 0;
    if (::waitpid(mPid, &status, WNOHANG) != 0) return;
    ::kill(mPid, SIGKILL);
    while (::waitpid(mPid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  SpawnedProgram(const SpawnedProgram&) = delete;
  SpawnedProgram& operator=(const SpawnedProgram&) = delete;

  // Follows the started child; false when the loop refuses the timer. Without a watch (a
  // host's loop may not watch descriptors) the timer reads the output too.
  bool Follow(pid_t pid, ITimerFactory& timers, IEventSource& events) {
    mPid = pid;
    mWatch = events.WatchReadable(mOutput.Get(), [this] { Poll(); });
    mTimer = timers.StartTimer(SpawnProgramRunner::kReapPollMs, [this] { Poll(); });
    return mTimer != nullptr;
  }

 private:
  // Reads what the pipe holds now, up to kMaxReadsPerCall reads; true at its end (or when
  // it cannot be read any more).
  bool Drain() {
    if (mOutput.Get() < 0) return true;
    char buffer[4096];
    for (int reads = 0; reads < kMaxReadsPerCall;) {
      const ssize_t got = ::read(mOutput.Get(), buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return errno != EAGAIN && errno != EWOULDBLOCK;
      if (got == 0) return true;
      const std::size_t room = kMaxProgramOutput - mResult.output.size();
      mResult.output.append(buffer, std::min(room, static_cast<std::size_t>(got)));
      ++reads;
    }
    return false;
  }

  // Reads the output, then looks whether the program has ended.
  void Poll() {
    if (mOutput.Get() >= 0 && Drain()) {
      mWatch.reset();  // the watch goes before its descriptor
      mOutput.Reset();
    }
    int status = 0;
    const pid_t got = ::waitpid(mPid, &status, WNOHANG);
    if (got == 0 || (got < 0 && errno == EINTR)) return;  // still running
    mPid = -1;
    if (got > 0 && WIFEXITED(status)) {
      mResult.outcome = ProgramResult::kExited;
      mResult.exitCode = WEXITSTATUS(status);
    }  // else ended by a signal, or reaped by something else: abnormal
    Drain();  // what it wrote last
    mWatch.reset();
    mTimer.reset();
    mOutput.Reset();
    const ProgramCompletion onEnded = std::move(mOnEnded);
    onEnded(std::move(mResult));  // may destroy this program: nothing after
  }

  pid_t mPid = -1;
  ScopedFd mOutput;
  ProgramResult mResult;
  ProgramCompletion mOnEnded;
  std::unique_ptr<IEventWatch> mWatch;
  std::unique_ptr<ITimer> mTimer;
};

}  // namespace

ProgramStart SpawnProgramRunner::Start(const std::vector<std::string>& argv, ProgramCompletion onEnded) {
  ProgramStart start;
  if (argv.empty() || !onEnded) {
    start.error = EINVAL;
    return start;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    start.error = errno;
    return start;
  }
  ScopedFd readEnd(pipeFds[0]);
  const ScopedFd writeEnd(pipeFds[1]);
  // Only our end waits for nothing: the child's stays blocking.
  if (::fcntl(readEnd.Get(), F_SETFL, ::fcntl(readEnd.Get(), F_GETFL) | O_NONBLOCK) != 0) {
    start.error = errno;
    return start;
  }

  // Made first: once the child exists, nothing can fail before it is held.
  auto program = std::make_unique<SpawnedProgram>(readEnd.Release(), std::move(onEnded));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, writeEnd.Get(), STDOUT_FILENO);
  pid_t pid = -1;
  const int spawnError = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawnError != 0) {
    start.error = spawnError;
    return start;
  }

  // The write end closes when this returns: the child then holds the only one, and the
  // pipe ends when the child is done with it.
  if (program->Follow(pid, mTimers, mEvents)) start.program = std::move(program);
  return start;  // otherwise the program was ended again, and error stays 0
}

}  // namespace iplug
