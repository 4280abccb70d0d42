// The program when its sound server dies while it plays (ProgramFixture.h): the stream stops
// once, one box says so, the program stays quiet and light, OK in the preferences starts
// the stream again once the server is back, and a termination signal still ends it at once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "FileContents.h"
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

class SoundServerLoss : public orveltest::ProgramFixture {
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

TEST_F(SoundServerLoss, APulseAudioServerThatDiesLeavesTheProgramQuietUntilOkStartsTheStreamOnItsReturn) {
  if (!orveltest::ServerProcess::Installed("pulseaudio") || !orveltest::ServerProcess::Installed("pactl"))
    GTEST_SKIP() << "pulseaudio or pactl is not installed";
  orveltest::PulseServer server;
  if (!server.Ready()) GTEST_SKIP() << "no PulseAudio server can run here (see pulseaudio.log in TMPDIR)";
  WriteSettings("driver=0\r\n");
  auto program = Start({});
  const ::Window main = MainWindow();
  ASSERT_NE(main, 0u) << Log();
  ASSERT_TRUE(WaitFor([&] { return PulseStreams(home.Root()) == 1; })) << Log();

  LoseTheServer(*program, [&] { server.Kill(); });
  ASSERT_TRUE(server.Restart());
  EXPECT_EQ(PulseStreams(home.Root()), 0);  // nothing starts by itself
  PressOk(main);
  EXPECT_TRUE(WaitFor([&] { return PulseStreams(home.Root()) == 1; })) << Log();

  QuitFromTheMenu(main);
  EXPECT_EQ(program->Wait(kExitGuardMs), 0) << Log();
}

TEST_F(SoundServerLoss, AJackServerThatDiesLeavesTheProgramQuietUntilOkStartsTheStreamOnItsReturn) {
  if (!orveltest::ServerProcess::Installed("jackd")) GTEST_SKIP() << "jackd is not installed";
  orveltest::JackServer server;
  ASSERT_TRUE(server.Ready()) << "the JACK server did not start";
  WriteSettings("driver=1\r\nsr=48000\r\n");
  // A client of the test's own, closed before the server dies: libjack must not be asked to
  // close a client of an ended server once another one opened.
  const auto streamPorts = [] {
    const orveltest::JackTestClient probe("orvelprobe", 0, 0, 0.0, 0.0, 0);
    return probe.Ports("^RtApiJack:", 0).size();
  };
  auto program = Start({});
  const ::Window main = MainWindow();
  ASSERT_NE(main, 0u) << Log();
  ASSERT_TRUE(WaitFor([&] { return streamPorts() == 4; })) << Log();  // a duplex stream

  LoseTheServer(*program, [&] { server.Kill(); });
  ASSERT_TRUE(server.Restart());
  EXPECT_EQ(streamPorts(), 0u);  // nothing starts by itself
  PressOk(main);
  EXPECT_TRUE(WaitFor([&] { return streamPorts() == 4; })) << Log();

  QuitFromTheMenu(main);
  EXPECT_EQ(program->Wait(kExitGuardMs), 0) << Log();
}

TEST_F(SoundServerLoss, ATerminationSignalAfterThePulseAudioServerDiedEndsWithZero) {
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

TEST_F(SoundServerLoss, ATerminationSignalAfterTheJackServerDiedEndsWithZero) {
  if (!orveltest::ServerProcess::Installed("jackd")) GTEST_SKIP() << "jackd is not installed";
  WriteSettings("driver=1\r\nsr=48000\r\n");
  for (const bool afterTheBox : {false, true}) {
    orveltest::JackServer server;
    ASSERT_TRUE(server.Ready()) << "the JACK server did not start";
    auto program = Start({});
    ASSERT_NE(MainWindow(), 0u) << Log();
    {
      const orveltest::JackTestClient probe("orvelprobe", 0, 0, 0.0, 0.0, 0);  // closed before the server dies
      ASSERT_TRUE(WaitFor([&] { return probe.Ports("^RtApiJack:", 0).size() == 4; })) << Log();
    }
    SignalAfterTheServersEnd(*program, [&] { server.Kill(); }, afterTheBox);
  }
}

}  // namespace
