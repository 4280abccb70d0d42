// The program on its sound servers (ProgramFixture.h). When its server dies while it plays,
// the stream stops once, one box says so, the program stays quiet and light, and OK in the
// preferences starts the stream again once the server is back, also when it comes back with
// another rate or without the stored device, or starts only after the program; a chosen MIDI
// port connects again, and a termination signal still ends it at once. On a JACK server without
// ports to capture from it plays, and its ports tell JACK the plug-in's latency.
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "FileContents.h"
#include "IniDocument.h"
#include "JackTestClient.h"
#include "ProgramFixture.h"
#include "ServerProcess.h"

// Last: Xlib's macros reach nothing above.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

namespace fs = std::filesystem;

using orveltest::kExitGuardMs;
using orveltest::WaitFor;

constexpr auto kWatch = std::chrono::seconds(5);
constexpr double kMaxExtraCpu = 0.3;             // of one core, over the time watched
constexpr std::uintmax_t kMaxOutput = 64 * 1024;  // bytes of output over the time watched

// The processor time (user and system) the process has used, in seconds.
double CpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  std::istringstream fields(line.substr(line.rfind(')') + 2));  // after the name, which may hold blanks
  std::string field;
  long user = 0, system = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::stol(field);
    if (i == 15) system = std::stol(field);
  }
  return static_cast<double>(user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

class SoundServerProgram : public orveltest::ProgramFixture {
 protected:
  void WriteSettings(const std::string& audio) const {
    fs::create_directories(home.ConfigHome() / "OrvelNormalizer");
    ASSERT_TRUE(orveltest::WriteAll(home.ConfigHome() / "OrvelNormalizer" / "settings.ini", "[audio]\r\n" + audio));
  }

  // What the program uses over the time watched: processor time as a share of one core, and
  // the bytes it wrote to its output (its standard error stream mostly).
  struct Use {
    double cpu = 0.0;
    std::uintmax_t output = 0;
  };
  Use Watch(pid_t pid) const {
    const fs::path log = home.Root() / "program.log";
    const double cpu = CpuSeconds(pid);
    const std::uintmax_t output = fs::file_size(log);
    std::this_thread::sleep_for(kWatch);
    return {(CpuSeconds(pid) - cpu) / std::chrono::duration<double>(kWatch).count(), fs::file_size(log) - output};
  }

  // Kills the server (kill) while the program plays and checks what follows, up to the box
  // closed again.
  void LoseTheServer(orveltest::ProgramProcess& program, const std::function<void()>& kill) {
    const Use playing = Watch(program.Pid());
    kill();
    const Use after = Watch(program.Pid());
    RecordProperty("cpuPlaying", std::to_string(playing.cpu));
    RecordProperty("cpuAfterTheServersEnd", std::to_string(after.cpu));
    RecordProperty("outputAfterTheServersEnd", std::to_string(after.output));
    EXPECT_LT(after.cpu, playing.cpu + kMaxExtraCpu) << "playing " << playing.cpu << ", after " << after.cpu;
    EXPECT_LT(after.output, kMaxOutput) << Log().substr(0, 4000);
    CloseTheOneErrorBox();
  }

  // Waits for the box "Please check the audio settings", checks that there is one, and
  // closes it.
  void CloseTheOneErrorBox() const {
    ASSERT_TRUE(WaitFor([&] { return !WindowsTitled("Error").empty(); })) << Log();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(WindowsTitled("Error").size(), 1u);
    for (int attempt = 0; attempt < 10 && !WindowsTitled("Error").empty(); ++attempt) {
      Focus(WindowsTitled("Error").back());
      Press({XK_Escape});
      Gone("Error");
    }
    ASSERT_TRUE(WindowsTitled("Error").empty());
  }

  // Kills the server (kill) while the program plays, then sends SIGTERM: at once, or once the
  // box says that the stream has ended (the stream closed already). The program ends with 0
  // all the same, without waiting for a server that is gone.
  void SignalAfterTheServersEnd(orveltest::ProgramProcess& program, const std::function<void()>& kill,
                                bool afterTheBox) {
    kill();
    if (afterTheBox) {
      ASSERT_TRUE(WaitFor([&] { return !WindowsTitled("Error").empty(); })) << Log();
    }
    ASSERT_EQ(::kill(program.Pid(), SIGTERM), 0);
    EXPECT_EQ(program.Wait(kExitGuardMs), 0) << (afterTheBox ? "after the box\n" : "at once\n") << Log();
  }

  // OK on an unchanged preferences dialog.
  void PressOk(::Window main) const {
    ASSERT_NE(OpenPreferences(main), 0u) << Log();
    ASSERT_TRUE(ClosePreferencesWith({XK_Return}));
  }

  // Starts the program on the audio settings while its sound server is not running: the one
  // box of the start is closed, and main is the main window then (0 when none showed).
  std::unique_ptr<orveltest::ProgramProcess> StartWithoutTheServer(const std::string& audio, ::Window& main) {
    WriteSettings(audio);
    auto program = Start({});
    CloseTheOneErrorBox();
    main = MainWindow();
    return program;
  }

  std::string Stored(const char* section, const char* key) const {
    return IniDocument(orveltest::ReadAll(home.ConfigHome() / "OrvelNormalizer" / "settings.ini"))
        .Get(section, key)
        .value_or("(absent)");
  }
};

// The streams of clients on the PulseAudio server of this test, as pactl lists them.
int PulseStreams(const fs::path& folder) {
  const fs::path out = folder / "pactl.out";
  const std::vector<std::string> argv{"pactl", "list", "short", "sink-inputs"};
  const pid_t pid = orveltest::SpawnLogged(orveltest::ServerProcess::Find("pactl"), argv, nullptr, out, false, SIGKILL);
  int status = 0;
  if (pid <= 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  std::istringstream lines(orveltest::ReadAll(out));
  int count = 0;
  for (std::string line; std::getline(lines, line);) count += line.empty() ? 0 : 1;
  return count;
}

// The ports of the program's JACK stream, as a client of the test's own sees them. The client
// is closed again at once: libjack must not be asked to close a client of an ended server once
// another one opened.
std::size_t JackStreamPorts() {
  const orveltest::JackTestClient probe("orvelprobe", 0, 0, 0.0, 0.0, 0);
  return probe.Ports("^RtApiJack:", 0).size();
}

// A JACK client of the test's own with one MIDI output port, "orvelkeys:keys".
class MidiKeys {
 public:
  MidiKeys() {
    mClient = jack_client_open("orvelkeys", JackNoStartServer, nullptr);
    if (mClient) mPort = jack_port_register(mClient, "keys", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    mActive = mPort && jack_activate(mClient) == 0;
  }
  ~MidiKeys() {
    if (mClient) jack_client_close(mClient);
  }
  MidiKeys(const MidiKeys&) = delete;
  MidiKeys& operator=(const MidiKeys&) = delete;

  bool Active() const { return mActive; }
  // The ports of the program's MIDI input client that the port feeds.
  int ProgramInputs() const {
    int count = 0;
    if (const char** ports = jack_port_get_all_connections(mClient, mPort)) {
      for (const char** port = ports; *port; ++port) count += std::string(*port).starts_with("RtMidi Input Client:");
      jack_free(ports);
    }
    return count;
  }

 private:
  jack_client_t* mClient = nullptr;
  jack_port_t* mPort = nullptr;
  bool mActive = false;
};

TEST_F(SoundServerProgram, APulseAudioServerThatDiesLeavesTheProgramQuietUntilOkStartsTheStreamOnItsReturn) {
  if (!orveltest::ServerProcess::Installed("pulseaudio") || !orveltest::ServerProcess::Installed("pactl"))
    GTEST_SKIP() << "pulseaudio or pactl is not installed";
  struct Case {
    std::vector<std::string> sinksFirst;  // beside "Null Output"; it comes back with that one only
    const char* storedOutput;             // what the settings hold while it plays
  };
  const Case cases[] = {{{}, "Null Output"}, {{"Extra"}, "Extra"}};
  for (const Case& c : cases) {
    orveltest::PulseServer server(c.sinksFirst);
    if (!server.Ready()) GTEST_SKIP() << "no PulseAudio server can run here (see pulseaudio.log in TMPDIR)";
    WriteSettings(std::string("driver=0\r\noutdev=") + c.storedOutput + "\r\n");
    auto program = Start({});
    const ::Window main = MainWindow();
    ASSERT_NE(main, 0u) << Log();
    ASSERT_TRUE(WaitFor([&] { return PulseStreams(home.Root()) == 1; })) << Log();
    EXPECT_EQ(Stored("audio", "outdev"), c.storedOutput);

    LoseTheServer(*program, [&] { server.Kill(); });
    ASSERT_TRUE(server.Restart());
    EXPECT_EQ(PulseStreams(home.Root()), 0);  // nothing starts by itself
    PressOk(main);
    EXPECT_TRUE(WaitFor([&] { return PulseStreams(home.Root()) == 1; })) << Log();
    EXPECT_EQ(Stored("audio", "outdev"), "Null Output");  // the default sink when the stored one is gone
    EXPECT_TRUE(WindowsTitled("Error").empty());

    QuitFromTheMenu(main);
    EXPECT_EQ(program->Wait(kExitGuardMs), 0) << Log();
  }
}

TEST_F(SoundServerProgram, AJackServerThatDiesLeavesTheProgramQuietUntilOkStartsTheStreamAtItsRateAndTheMidiPortOnItsReturn) {
  if (!orveltest::ServerProcess::Installed("jackd")) GTEST_SKIP() << "jackd is not installed";
  for (const int rateLater : {orveltest::JackServer::kSampleRate, 96000}) {
    orveltest::JackServer server;
    ASSERT_TRUE(server.Ready()) << "the JACK server did not start";
    WriteSettings("driver=1\r\nsr=48000\r\n[midi]\r\nindev=orvelkeys:keys\r\n");
    auto program = [&] {
      const MidiKeys keys;  // closed before the server dies, as every client of the test's own
      EXPECT_TRUE(keys.Active());
      auto started = Start({});
      EXPECT_TRUE(WaitFor([&] { return keys.ProgramInputs() == 1; })) << Log();
      return started;
    }();
    const ::Window main = MainWindow();
    ASSERT_NE(main, 0u) << Log();
    ASSERT_TRUE(WaitFor([&] { return JackStreamPorts() == 4; })) << Log();  // a duplex stream

    LoseTheServer(*program, [&] { server.Kill(); });
    ASSERT_TRUE(server.Restart(rateLater));
    const MidiKeys keys;
    ASSERT_TRUE(keys.Active());
    EXPECT_EQ(JackStreamPorts(), 0u);  // nothing starts by itself
    EXPECT_EQ(keys.ProgramInputs(), 0);
    PressOk(main);
    EXPECT_TRUE(WaitFor([&] { return JackStreamPorts() == 4; })) << Log();
    EXPECT_TRUE(WaitFor([&] { return keys.ProgramInputs() == 1; })) << Log();
    EXPECT_EQ(Stored("audio", "sr"), std::to_string(rateLater));
    EXPECT_EQ(Stored("midi", "indev"), "orvelkeys:keys");
    EXPECT_TRUE(WindowsTitled("Error").empty());

    QuitFromTheMenu(main);
    EXPECT_EQ(program->Wait(kExitGuardMs), 0) << Log();
  }
}

TEST_F(SoundServerProgram, AJackServerStartedAfterTheProgramIsFoundByOk) {
  if (!orveltest::ServerProcess::Installed("jackd")) GTEST_SKIP() << "jackd is not installed";
  orveltest::JackServer server;  // gives the program the server's name
  ASSERT_TRUE(server.Ready()) << "the JACK server did not start";
  server.Kill();
  ::Window main = 0;
  auto program = StartWithoutTheServer("driver=1\r\nsr=48000\r\n", main);
  ASSERT_NE(main, 0u) << Log();

  ASSERT_TRUE(server.Restart());
  PressOk(main);
  EXPECT_TRUE(WaitFor([&] { return JackStreamPorts() == 4; })) << Log();
  EXPECT_EQ(Stored("audio", "outdev"), "system");
  EXPECT_TRUE(WindowsTitled("Error").empty());

  QuitFromTheMenu(main);
  EXPECT_EQ(program->Wait(kExitGuardMs), 0) << Log();
}

TEST_F(SoundServerProgram, APulseAudioServerStartedAfterTheProgramIsFoundByOk) {
  if (!orveltest::ServerProcess::Installed("pulseaudio") || !orveltest::ServerProcess::Installed("pactl"))
    GTEST_SKIP() << "pulseaudio or pactl is not installed";
  orveltest::PulseServer server;
  if (!server.Ready()) GTEST_SKIP() << "no PulseAudio server can run here (see pulseaudio.log in TMPDIR)";
  server.Kill();
  ::Window main = 0;
  auto program = StartWithoutTheServer("driver=0\r\n", main);
  ASSERT_NE(main, 0u) << Log();

  ASSERT_TRUE(server.Restart());
  PressOk(main);
  EXPECT_TRUE(WaitFor([&] { return PulseStreams(home.Root()) == 1; })) << Log();
  EXPECT_EQ(Stored("audio", "outdev"), "Null Output");
  EXPECT_TRUE(WindowsTitled("Error").empty());

  QuitFromTheMenu(main);
  EXPECT_EQ(program->Wait(kExitGuardMs), 0) << Log();
}

TEST_F(SoundServerProgram, OnAJackServerWithoutCapturePortsThePortsReportThePlugInsLatencyAndCarryItsOutput) {
  if (!orveltest::ServerProcess::Installed("jackd")) GTEST_SKIP() << "jackd is not installed";
  orveltest::JackServer server(orveltest::JackServer::Options{.captureChannels = 0});
  ASSERT_TRUE(server.Ready()) << "the JACK server did not start";
  // The output device stored: under JACK the host looks the input up by its name.
  WriteSettings("driver=1\r\noutdev=system\r\nsr=48000\r\n");
  auto program = Start({});
  const ::Window main = MainWindow();
  ASSERT_NE(main, 0u) << Log();
  {
    const orveltest::JackTestClient probe("orvelprobe", 0, 0, 0.0, 0.0, 0);
    ASSERT_TRUE(WaitFor([&] { return probe.Ports("^RtApiJack:", 0).size() == 4; })) << Log();
    EXPECT_TRUE(probe.Connections("RtApiJack:inport 0").empty());
    EXPECT_TRUE(probe.Connections("RtApiJack:inport 1").empty());
    EXPECT_EQ(probe.Connections("RtApiJack:outport 0"), std::vector<std::string>{"system:playback_1"});

    // 161 frames, the plug-in's latency at 48 kHz, beyond the server's own: nothing feeds the
    // inports, and the outports feed the system's playback ports.
    constexpr jack_nframes_t kLatency = 161;
    const jack_nframes_t playback = probe.Latency("system:playback_1", JackPlaybackLatency).second;
    RecordProperty("systemPlaybackLatency", std::to_string(playback));
    const std::vector<orveltest::LatencySpan> expected{
        {kLatency, kLatency}, {kLatency, kLatency}, {playback + kLatency, playback + kLatency},
        {playback + kLatency, playback + kLatency}};
    WaitFor([&] { return probe.PassedLatencies("RtApiJack") == expected; });
    EXPECT_EQ(probe.PassedLatencies("RtApiJack"), expected) << "outports: capture, inports: playback latency";

    // A sine wired to the inports by hand comes out of the outports raised towards the target,
    // the plug-in's latency later.
    constexpr double kAmplitude = 0.03;      // far below the target
    constexpr std::size_t kSettle = 72'000;  // 1.5 s for the gain to rise first
    std::string why;
    const std::optional<orveltest::SineFit> heard =
        orveltest::SineThroughClient("RtApiJack", 50.0, kAmplitude, kSettle, why);
    ASSERT_TRUE(heard) << why;
    RecordProperty("delayFrames", std::to_string(heard->delay));
    EXPECT_NEAR(heard->delay, kLatency, 0.5);
    EXPECT_GT(heard->rms, 2.0 * kAmplitude / std::numbers::sqrt2);
  }
  EXPECT_TRUE(WindowsTitled("Error").empty());

  QuitFromTheMenu(main);
  EXPECT_EQ(program->Wait(kExitGuardMs), 0) << Log();
}

TEST_F(SoundServerProgram, ATerminationSignalAfterThePulseAudioServerDiedEndsWithZero) {
  if (!orveltest::ServerProcess::Installed("pulseaudio") || !orveltest::ServerProcess::Installed("pactl"))
    GTEST_SKIP() << "pulseaudio or pactl is not installed";
  WriteSettings("driver=0\r\n");
  for (const bool afterTheBox : {false, true}) {
    orveltest::PulseServer server;
    if (!server.Ready()) GTEST_SKIP() << "no PulseAudio server can run here (see pulseaudio.log in TMPDIR)";
    auto program = Start({});
    ASSERT_NE(MainWindow(), 0u) << Log();
    ASSERT_TRUE(WaitFor([&] { return PulseStreams(home.Root()) == 1; })) << Log();
    SignalAfterTheServersEnd(*program, [&] { server.Kill(); }, afterTheBox);
  }
}

TEST_F(SoundServerProgram, ATerminationSignalAfterTheJackServerDiedEndsWithZero) {
  if (!orveltest::ServerProcess::Installed("jackd")) GTEST_SKIP() << "jackd is not installed";
  WriteSettings("driver=1\r\nsr=48000\r\n");
  for (const bool afterTheBox : {false, true}) {
    orveltest::JackServer server;
    ASSERT_TRUE(server.Ready()) << "the JACK server did not start";
    auto program = Start({});
    ASSERT_NE(MainWindow(), 0u) << Log();
    ASSERT_TRUE(WaitFor([&] { return JackStreamPorts() == 4; })) << Log();
    SignalAfterTheServersEnd(*program, [&] { server.Kill(); }, afterTheBox);
  }
}

}  // namespace
