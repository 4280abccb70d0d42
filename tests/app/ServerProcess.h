#pragma once
// Sound servers the device tests start themselves: a program run in the background with an
// argument vector (no shell), its output in a log file, stopped and reaped on destruction,
// and sent SIGTERM by the system should the test process die first.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orveltest {

// Starts the program at path with the argument vector (argv[0] included) and the
// environment (this process's when null), no shell: the standard input from /dev/null, the
// output and errors into log (appended, or the file started anew); the child gets
// deathSignal should this process die first. The child's id, or -1.
pid_t SpawnLogged(const std::filesystem::path& path, const std::vector<std::string>& argv,
                  const std::vector<std::string>* environment, const std::filesystem::path& log, bool appendLog,
                  int deathSignal);

class ServerProcess {
 public:
  ServerProcess(const std::vector<std::string>& argv, const std::filesystem::path& log);
  // Stop with two seconds' grace.
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  bool Running() const { return mPid > 0; }
  // Sends the signal and reaps the process.
  void Kill(int signal);
  // SIGTERM, then SIGKILL when the server has not ended within the grace; true when it ended
  // by itself (or had ended before).
  bool Stop(std::chrono::milliseconds grace);
  // Asks ready() every 20 ms until it holds (true), or the process ends or ten seconds pass (false).
  bool WaitUntil(const std::function<bool()>& ready);

  // The executable file of that name on PATH; empty when there is none.
  static std::filesystem::path Find(const std::string& program);
  static bool Installed(const std::string& program) { return !Find(program).empty(); }

 private:
  bool Reaped(bool wait);
  pid_t mPid = -1;
};

// A JACK server on the dummy driver (48 kHz unless the options say otherwise, periods of 256
// frames, which leave a busy machine's sanitizer builds time to keep up), which this process's JACK clients use
// (JACK_DEFAULT_SERVER) while it exists; no client starts a server by itself
// (JACK_NO_START_SERVER). Construct it after the TempHome.
//
// Its name is fixed per test and per test program (so per build tree): JACK keeps eight
// server slots in a registry shared by the machine (/dev/shm/jack-shm-registry), and takes
// the slot of a server that died back only when a server of the same name starts. A test
// that was killed with its server thus leaves a slot that its next run takes back.
class JackServer {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kPeriodFrames = 256;

  // The dummy driver's rate and its ports to capture from and to play to ("system:capture_N",
  // "system:playback_N").
  struct Options {
    int sampleRate = kSampleRate;
    int captureChannels = 2;
    int playbackChannels = 2;
  };

  JackServer();
  explicit JackServer(const Options& options);
  // Stops the server, with ten seconds' grace: a server that is removing a client that died
  // just before waits for JACK's own timeouts (five and one second) first. A server that
  // died (Kill, or still running after the grace) leaves its slot taken: a server of the same
  // name then starts and stops once more, which frees it.
  ~JackServer();
  // True once a client could connect.
  bool Ready() const { return mReady; }
  const std::string& Name() const { return mName; }
  // The server dies at once, as if it had crashed; the semaphores of the clients it had are
  // removed.
  void Kill();
  // Starts the server again under its name after a Kill, at the rate (Hz); true once a
  // client could connect.
  bool Restart(int sampleRate = kSampleRate);

 private:
  void Start(const std::string& logSuffix);
  void RemoveSemaphores() const;

  std::string mName;
  Options mOptions;
  std::unique_ptr<ServerProcess> mProcess;
  bool mReady = false;
  bool mKilled = false;
};

// A PulseAudio server of this user (XDG_RUNTIME_DIR) with a null sink ("Null Output", the
// default) and a null sink for each of extraSinks, named and described so; their monitors
// are the sources. Construct it after the TempHome.
class PulseServer {
 public:
  explicit PulseServer(std::vector<std::string> extraSinks = {});
  // True once its socket takes connections.
  bool Ready() const { return mReady; }
  // The server dies at once, as if it had crashed.
  void Kill();
  // Starts it again after a Kill, with the null sink and extraSinks; true once its socket
  // takes connections.
  bool Restart(std::vector<std::string> extraSinks = {});

 private:
  void Start(const std::vector<std::string>& extraSinks);

  std::unique_ptr<ServerProcess> mProcess;
  bool mReady = false;
};

}  // namespace orveltest
