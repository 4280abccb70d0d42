/*
 * Starts sound servers for device tests as child processes and tears them down again. SpawnLogged
 * forks and execs a program with its input from /dev/null and its output in a log. ServerProcess
 * owns one such child: it polls for readiness, stops the child with SIGTERM and then SIGKILL, and
 * sets mPid to -1 once the child is reaped. JackServer points this process's JACK clients at a
 * jackd on the dummy driver, named after the test program and the test, and removes that name's
 * semaphores. PulseServer starts pulseaudio with null sinks and waits for its socket. Both Start
 * methods destroy the previous process before spawning the next.
 */
#include "ServerProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

// The process's own environment, handed to execve when no environment vector is given.
extern char** environ;

namespace orveltest {
namespace {

constexpr auto kPoll = std::chrono::milliseconds(20);
// 500 polls of kPoll (20 ms) make the ten seconds.
constexpr int kReadyPolls = 500;  // ten seconds
constexpr auto kStopGrace = std::chrono::seconds(2);
// Only the JackServer destructor uses these: longer grace and up to three stop rounds.
constexpr auto kJackStopGrace = std::chrono::seconds(10);
constexpr int kJackStopRounds = 3;

std::filesystem::path TempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  // Only an absolute TMPDIR is used; an unset or relative one falls back to /tmp.
  return tmp && tmp[0] == '/' ? tmp : "/tmp";
}

// The strings as the null-ended array of pointers that execve takes.
std::vector<char*> PointerArray(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  // The pointers point into the strings, so the strings must outlive the returned vector.
  for (const std::string& entry : strings) pointers.push_back(const_cast<char*>(entry.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

pid_t SpawnLogged(const std::filesystem::path& path, const std::vector<std::string>& argv,
                  const std::vector<std::string>* environment, const std::filesystem::path& log, bool appendLog,
                  int deathSignal) {
  // Both pointer arrays and the flags are built before the fork, so the child only makes the calls
  // listed below until the exec.
  const std::vector<char*> args = PointerArray(argv);
  const std::vector<char*> envp = environment ? PointerArray(*environment) : std::vector<char*>{};
  // O_CLOEXEC keeps the log's own descriptor out of the exec. The dup2 copies on standard output
  // and error do not inherit that flag, so they stay open.
  const int logFlags = O_WRONLY | O_CREAT | O_CLOEXEC | (appendLog ? O_APPEND : O_TRUNC);
  // Recorded before the fork so the child can tell whether its parent already ended.
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {  // only calls that are safe after a fork, up to the exec
    ::prctl(PR_SET_PDEATHSIG, deathSignal);
    // If the parent exited before prctl took effect, the death signal would never come. The child
    // therefore compares its parent with the recorded id and exits with 127.
    if (::getppid() != parent) ::_exit(127);
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(log.c_str(), logFlags, 0644);
    if (in < 0 || out < 0 || ::dup2(in, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0 ||
        ::dup2(out, STDERR_FILENO) < 0)
      ::_exit(127);
    ::execve(path.c_str(), args.data(), environment ? envp.data() : environ);
    ::_exit(127);
  }
  // In the parent this is the child's id, or -1 when fork failed. A failed exec shows only as the
  // child exiting with 127.
  return pid;
}

ServerProcess::ServerProcess(const std::vector<std::string>& argv, const std::filesystem::path& log) {
  // argv[0] is looked up on PATH. When it is not found, no child starts, mPid stays -1, WaitUntil
  // returns false at once and Stop returns true.
  const std::filesystem::path program = Find(argv.at(0));
  if (!program.empty()) mPid = SpawnLogged(program, argv, nullptr, log, false, SIGTERM);
}

ServerProcess::~ServerProcess() { Stop(kStopGrace); }

bool ServerProcess::Stop(std::chrono::milliseconds grace) {
  if (mPid <= 0) return true;
  ::kill(mPid, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + grace;
  while (!Reaped(false) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(kPoll);
  // mPid is -1 exactly when Reaped saw the child end within the grace.
  if (mPid <= 0) return true;
  // Otherwise the child gets SIGKILL and a blocking wait, and Stop reports false.
  Kill(SIGKILL);
  return false;
}

void ServerProcess::Kill(int signal) {
  if (mPid <= 0) return;
  ::kill(mPid, signal);
  // Waits until the child has ended, so no zombie is left.
  Reaped(true);
}

bool ServerProcess::Reaped(bool wait) {
  int status = 0;
  const pid_t result = ::waitpid(mPid, &status, wait ? 0 : WNOHANG);
  // With WNOHANG, 0 means the child still runs. Its id or an error both end tracking by setting
  // mPid to -1.
  if (result == 0) return false;
  mPid = -1;
  return true;
}

bool ServerProcess::WaitUntil(const std::function<bool()>& ready) {
  // Each round first checks that the child still runs, so a server that exits at start fails
  // quickly rather than after ten seconds.
  for (int i = 0; i < kReadyPolls && mPid > 0 && !Reaped(false); ++i) {
    if (ready()) return true;
    std::this_thread::sleep_for(kPoll);
  }
  return false;
}

std::filesystem::path ServerProcess::Find(const std::string& program) {
  const char* path = std::getenv("PATH");
  // An unset PATH searches /usr/bin and then /bin. Empty entries are skipped rather than taken as
  // the current folder, and the first executable match wins.
  std::istringstream folders(path ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / program;
    if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

namespace {

// FNV-1a: the same text gives the same number on every run.
std::uint32_t TextHash(const std::string& text) {
  std::uint32_t hash = 2166136261u;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash;
}

std::string Hex(std::uint32_t value) {
  char text[9];
  // Eight lowercase hex digits plus the terminator fill the nine-byte buffer.
  std::snprintf(text, sizeof text, "%08x", value);
  return text;
}

// The server's name for the running test in this test program: fixed across runs, different
// for every test and every build tree.
std::string JackServerName() {
  std::error_code error;
  // The executable's path tells build trees apart. If the link cannot be read, the path is empty
  // and the hash still gives a name.
  const std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  // Outside a running test, the test part is the hash of an empty string.
  const std::string testName = test ? std::string(test->test_suite_name()) + "." + test->name() : "";
  return "orvel-" + Hex(TextHash(program)) + "-" + Hex(TextHash(testName));
}

void Silent(const char* /*message*/) {}

// A client can connect. libjack's lines about a server not there yet are not printed.
bool JackAnswers() {
  // The error handler is swapped only around the connection attempt and put back before returning.
  // JackNoStartServer keeps the probe from starting a server.
  void (*const printError)(const char*) = jack_error_callback;
  jack_set_error_function(&Silent);
  jack_status_t status{};
  jack_client_t* client = jack_client_open("orvel-probe", JackNoStartServer, &status);
  jack_set_error_function(printError);
  if (!client) return false;
  jack_client_close(client);
  return true;
}

// A client can connect to the Unix socket.
bool SocketAnswers(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A path that does not fit sun_path together with its terminator is refused before the strcpy.
  if (path.native().size() >= sizeof address.sun_path) return false;
  std::strcpy(address.sun_path, path.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

}  // namespace

JackServer::JackServer() : JackServer(Options{}) {}

// The environment is set before Start, so the JackAnswers probe and every client of this process
// reach this server by its name.
JackServer::JackServer(const Options& options) : mName(JackServerName()), mOptions(options) {
  ::setenv("JACK_NO_START_SERVER", "1", 1);
  ::setenv("JACK_DEFAULT_SERVER", mName.c_str(), 1);
  Start("");
}

JackServer::~JackServer() {
  // After a SIGKILL (from Kill, or a failed Stop), a round starts the server once more under the
  // same name with a -cleanup log and stops it again. This runs at most three times.
  for (int round = 0; round < kJackStopRounds; ++round) {
    if (mKilled) Start("-cleanup");
    mKilled = !mProcess->Stop(kJackStopGrace);
    if (!mKilled) break;
  }
  // The semaphores and the environment are cleared however the rounds ended.
  RemoveSemaphores();
  ::unsetenv("JACK_DEFAULT_SERVER");
  ::unsetenv("JACK_NO_START_SERVER");
}

void JackServer::RemoveSemaphores() const {
  // Matches /dev/shm files named jack_sem.<uid>_<name>_..., so only this user's semaphores for
  // this server name. Errors are ignored.
  const std::string prefix = "jack_sem." + std::to_string(::getuid()) + "_" + mName + "_";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", error))
    if (entry.path().filename().string().starts_with(prefix)) std::filesystem::remove(entry.path(), error);
}

void JackServer::Start(const std::string& logSuffix) {
  const std::vector<std::string> command{"jackd", "--no-realtime", "-n", mName, "-d", "dummy",
                                         "-r", std::to_string(mOptions.sampleRate),
                                         "-p", std::to_string(kPeriodFrames),
                                         "-C", std::to_string(mOptions.captureChannels),
                                         "-P", std::to_string(mOptions.playbackChannels)};
  // Destroying the old process stops it before a new one is spawned under the same name.
  mProcess.reset();
  mProcess = std::make_unique<ServerProcess>(command, TempFolder() / (mName + logSuffix + ".log"));
  // A new process runs now, so the destructor no longer needs a cleanup start.
  mReady = mProcess->WaitUntil(&JackAnswers);
  mKilled = false;
}

void JackServer::Kill() {
  mProcess->Kill(SIGKILL);
  RemoveSemaphores();  // a server of the name started later must not find their counts
  mReady = false;
  mKilled = true;
}

bool JackServer::Restart(int sampleRate) {
  // Kept in mOptions, so the destructor's cleanup starts use the new rate too.
  mOptions.sampleRate = sampleRate;
  Start("-restart");
  return mReady;
}

PulseServer::PulseServer(std::vector<std::string> extraSinks) { Start(extraSinks); }

void PulseServer::Start(const std::vector<std::string>& extraSinks) {
  // The server stays in the foreground so ServerProcess can reap it, and it never exits when idle.
  // One unnamed null sink is loaded before any named ones.
  std::vector<std::string> command{"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                                   "--disable-shm=yes", "-L", "module-null-sink"};
  for (const std::string& sink : extraSinks)
    command.insert(command.end(),
                   {"-L", "module-null-sink sink_name=" + sink + " sink_properties=device.description=" + sink});
  // The native protocol module, with anonymous access, is loaded after all the sinks.
  command.insert(command.end(), {"-L", "module-native-protocol-unix auth-anonymous=1"});
  mProcess.reset();
  mProcess = std::make_unique<ServerProcess>(command, TempFolder() / "pulseaudio.log");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::filesystem::path socket = std::filesystem::path(runtime ? runtime : "") / "pulse" / "native";
  // Without XDG_RUNTIME_DIR, mReady is false and the server is never polled. The lambda holds
  // socket by reference, which is fine only because WaitUntil returns before socket goes away.
  mReady = runtime && mProcess->WaitUntil([&socket] { return SocketAnswers(socket); });
}

void PulseServer::Kill() {
  mProcess->Kill(SIGKILL);
  mReady = false;
}

bool PulseServer::Restart(std::vector<std::string> extraSinks) {
  Start(extraSinks);
  return mReady;
}

}  // namespace orveltest
