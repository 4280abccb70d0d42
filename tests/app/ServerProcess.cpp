#include "ServerProcess.h"

#include <fcntl.h>
#include <jack/jack.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <thread>

extern char** environ;

namespace orveltest {
namespace {

constexpr auto kPoll = std::chrono::milliseconds(20);
constexpr int kReadyPolls = 500;  // ten seconds
constexpr int kStopPolls = 100;   // two seconds

std::filesystem::path TempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp && tmp[0] == '/' ? tmp : "/tmp";
}

// The strings as the null-ended array of pointers that execve takes.
std::vector<char*> PointerArray(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const std::string& entry : strings) pointers.push_back(const_cast<char*>(entry.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

pid_t SpawnLogged(const std::filesystem::path& path, const std::vector<std::string>& argv,
                  const std::vector<std::string>* environment, const std::filesystem::path& log, bool appendLog,
                  int deathSignal) {
  const std::vector<char*> args = PointerArray(argv);
  const std::vector<char*> envp = environment ? PointerArray(*environment) : std::vector<char*>{};
  const int logFlags = O_WRONLY | O_CREAT | O_CLOEXEC | (appendLog ? O_APPEND : O_TRUNC);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {  // only calls that are safe after a fork, up to the exec
    ::prctl(PR_SET_PDEATHSIG, deathSignal);
    if (::getppid() != parent) ::_exit(127);
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(log.c_str(), logFlags, 0644);
    if (in < 0 || out < 0 || ::dup2(in, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0 ||
        ::dup2(out, STDERR_FILENO) < 0)
      ::_exit(127);
    ::execve(path.c_str(), args.data(), environment ? envp.data() : environ);
    ::_exit(127);
  }
  return pid;
}

ServerProcess::ServerProcess(const std::vector<std::string>& argv, const std::filesystem::path& log) {
  const std::filesystem::path program = Find(argv.at(0));
  if (!program.empty()) mPid = SpawnLogged(program, argv, nullptr, log, false, SIGTERM);
}

ServerProcess::~ServerProcess() {
  if (mPid <= 0) return;
  ::kill(mPid, SIGTERM);
  for (int i = 0; i < kStopPolls && !Reaped(false); ++i) std::this_thread::sleep_for(kPoll);
  if (mPid > 0) Kill(SIGKILL);
}

void ServerProcess::Kill(int signal) {
  if (mPid <= 0) return;
  ::kill(mPid, signal);
  Reaped(true);
}

bool ServerProcess::Reaped(bool wait) {
  int status = 0;
  const pid_t result = ::waitpid(mPid, &status, wait ? 0 : WNOHANG);
  if (result == 0) return false;
  mPid = -1;
  return true;
}

bool ServerProcess::WaitUntil(const std::function<bool()>& ready) {
  for (int i = 0; i < kReadyPolls && mPid > 0 && !Reaped(false); ++i) {
    if (ready()) return true;
    std::this_thread::sleep_for(kPoll);
  }
  return false;
}

std::filesystem::path ServerProcess::Find(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / program;
    if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

namespace {

// Names a new server and points this process's JACK clients at it.
std::string SelectNewJackServer() {
  static std::atomic<int> counter{0};
  const std::string name = "orvel-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  ::setenv("JACK_NO_START_SERVER", "1", 1);
  ::setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
  return name;
}

bool JackAnswers() {
  jack_status_t status{};
  jack_client_t* client = jack_client_open("orvel-probe", JackNoStartServer, &status);
  if (!client) return false;
  jack_client_close(client);
  return true;
}

}  // namespace

JackServer::JackServer() : mName(SelectNewJackServer()) {
  mProcess = std::make_unique<ServerProcess>(Command(), TempFolder() / (mName + ".log"));
  mReady = mProcess->WaitUntil(&JackAnswers);
}

JackServer::~JackServer() {
  if (mKilled) {
    mProcess = std::make_unique<ServerProcess>(Command(), TempFolder() / (mName + "-cleanup.log"));
    mProcess->WaitUntil(&JackAnswers);
  }
  mProcess.reset();
  {  // the semaphores of clients that were still there when it ended
    const std::string prefix = "jack_sem." + std::to_string(::getuid()) + "_" + mName + "_";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", error))
      if (entry.path().filename().string().starts_with(prefix)) std::filesystem::remove(entry.path(), error);
  }
  ::unsetenv("JACK_DEFAULT_SERVER");
  ::unsetenv("JACK_NO_START_SERVER");
}

void JackServer::Kill() {
  mProcess->Kill(SIGKILL);
  mKilled = true;
}

std::vector<std::string> JackServer::Command() const {
  return {"jackd", "--no-realtime", "-n", mName, "-d", "dummy", "-r", std::to_string(kSampleRate),
          "-p", std::to_string(kPeriodFrames)};
}

PulseServer::PulseServer()
    : mProcess({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--disable-shm=yes",
                "-L", "module-null-sink", "-L", "module-native-protocol-unix auth-anonymous=1"},
               TempFolder() / "pulseaudio.log") {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::filesystem::path socket = std::filesystem::path(runtime ? runtime : "") / "pulse" / "native";
  mReady = runtime && mProcess.WaitUntil([&socket] { return std::filesystem::exists(socket); });
}

}  // namespace orveltest
