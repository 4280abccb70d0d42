// The program ended by a termination signal, as a logout (SIGHUP), Ctrl+C in a terminal
// (SIGINT) or a service manager (SIGTERM) ends it (ProgramFixture.h): as File > Quit, with
// the audio faded out.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "FileContents.h"
#include "IniDocument.h"
#include "JackTestClient.h"
#include "ProgramFixture.h"
#include "ServerProcess.h"

namespace {

namespace fs = std::filesystem;

using orveltest::kExitGuardMs;
using orveltest::ReadAll;
using orveltest::WaitFor;

struct NamedSignal {
  int number;
  const char* name;
};
constexpr NamedSignal kSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

class ProgramSignals : public orveltest::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    // The program keeps what it is started with: the default actions, as from a terminal (a
    // test run in the background may have been given SIGINT ignored).
    for (const NamedSignal& signal : kSignals) std::signal(signal.number, SIG_DFL);
  }

  fs::path Settings() const { return home.ConfigHome() / "OrvelNormalizer" / "settings.ini"; }
  void WriteSettings(const std::string& audio) const {
    fs::create_directories(Settings().parent_path());
    ASSERT_TRUE(orveltest::WriteAll(Settings(), "[audio]\r\n" + audio));
  }
  std::string Stored(const char* section, const char* key) const {
    return IniDocument(ReadAll(Settings())).Get(section, key).value_or("");
  }
  // The file as the program writes it at its start, every key in it, and nothing left beside it.
  void ExpectTheSettingsWritten(const std::string& buffer) const {
    EXPECT_EQ(Stored("audio", "buffer"), buffer) << ReadAll(Settings());
    EXPECT_EQ(Stored("midi", "outchan"), "0") << ReadAll(Settings());
    EXPECT_EQ(std::distance(fs::directory_iterator(Settings().parent_path()), {}), 1);
  }
};

TEST_F(ProgramSignals, EachTerminationSignalEndsTheProgramAsQuitDoesWithZero) {
  for (const NamedSignal& signal : kSignals) {
    WriteSettings("buffer=256\r\n");
    auto program = Start({"--no-io"});
    ASSERT_NE(MainWindow(), 0u) << signal.name << '\n' << Log();
    ASSERT_EQ(::kill(program->Pid(), signal.number), 0);
    EXPECT_EQ(program->Wait(kExitGuardMs), 0) << signal.name << '\n' << Log();
    EXPECT_TRUE(WindowsTitled("OrvelNormalizer").empty()) << signal.name;
    ExpectTheSettingsWritten("256");
  }
}

TEST_F(ProgramSignals, ASignalWhileThePreferencesAreOpenClosesThemAsCancelAndEndsWithZero) {
  WriteSettings("buffer=256\r\n");
  auto program = Start({"--no-io"});
  const ::Window main = MainWindow();
  ASSERT_NE(main, 0u) << Log();
  const std::string started = ReadAll(Settings());
  ASSERT_NE(OpenPreferences(main), 0u) << "Ctrl+, opened nothing\n" << Log();

  ASSERT_EQ(::kill(program->Pid(), SIGHUP), 0);
  EXPECT_EQ(program->Wait(kExitGuardMs), 0) << Log();
  EXPECT_TRUE(WindowsTitled(kPreferences).empty());
  EXPECT_TRUE(WindowsTitled("OrvelNormalizer").empty());
  EXPECT_EQ(ReadAll(Settings()), started);  // the dialog's Cancel saves nothing
}

TEST_F(ProgramSignals, ASignalBeforeAScreenshotIsSavedEndsWithTwoAndAfterItWithZero) {
  const fs::path shot = home.Root() / "shot.png";
  auto program = Start({"--screenshot", shot.string()});
  ASSERT_NE(MainWindow(), 0u) << Log();
  ASSERT_EQ(::kill(program->Pid(), SIGTERM), 0);  // most likely before the half second is over
  const std::optional<int> exitCode = program->Wait(kExitGuardMs);
  ASSERT_TRUE(exitCode.has_value());
  if (*exitCode == 2) {
    EXPECT_FALSE(fs::exists(shot));
    EXPECT_NE(Log().find(shot.string()), std::string::npos) << Log();
  } else {
    EXPECT_EQ(*exitCode, 0) << Log();
    EXPECT_TRUE(fs::exists(shot)) << "ended with 0 without the screenshot";
  }
}

// The largest magnitude of the recorded samples in [begin, end); frames the recorder missed
// (NaN) do not count.
float Peak(const std::vector<float>& samples, std::size_t begin, std::size_t end) {
  float peak = 0.0f;
  for (std::size_t i = begin; i < end; ++i)
    if (!std::isnan(samples[i])) peak = std::max(peak, std::abs(samples[i]));
  return peak;
}

// The program's first output as a JACK client of the test heard it up to its end: the peak
// while it played (100 ms before its last period) and that of the last quarter period.
struct OutputEnd {
  float playing = 0.0f;
  float end = 0.0f;
};

class ProgramSignalsWithJack : public ProgramSignals {
 protected:
  static constexpr std::size_t kRate = orveltest::JackServer::kSampleRate;
  static constexpr std::size_t kPeriod = orveltest::JackServer::kPeriodFrames;

  // Starts the program on the test's JACK server with a sine into its inputs, sends SIGINT
  // once it plays, checks its end and returns what its first output did up to it.
  OutputEnd InterruptWhilePlaying() const {
    auto program = Start({});
    EXPECT_NE(MainWindow(), 0u) << Log();
    const orveltest::JackTestClient probe("orvelprobe", 0, 0, 0.0, 0.0, 0);
    EXPECT_TRUE(WaitFor([&] { return probe.Ports("^RtApiJack:", 0).size() == 4; })) << Log();
    const orveltest::JackTestClient sine("orvelsine", 2, 0, 1000.0, 0.25, 0);
    const orveltest::JackTestClient recorder("orvelrecord", 0, 1, 0.0, 0.0, 120 * kRate);  // two minutes
    const std::vector<std::string> sineOut = probe.Ports("^orvelsine:out_", 0);
    const std::vector<std::string> recorderIn = probe.Ports("^orvelrecord:in_", 0);
    if (sineOut.size() != 2 || recorderIn.size() != 1 || !probe.Connect(sineOut[0], "RtApiJack:inport 0") ||
        !probe.Connect(sineOut[1], "RtApiJack:inport 1") || !probe.Connect("RtApiJack:outport 0", recorderIn[0])) {
      ADD_FAILURE() << "the test's clients could not be connected to the program's stream\n" << Log();
      return {};
    }
    if (!WaitFor([&] {
          const std::size_t n = recorder.Recorded();
          return n > kRate && Peak(recorder.Recording(), n - kRate / 10, n) > 0.01f;
        })) {
      ADD_FAILURE() << "the program plays nothing\n" << Log();
      return {};
    }

    EXPECT_EQ(::kill(program->Pid(), SIGINT), 0);
    EXPECT_EQ(program->Wait(kExitGuardMs), 0) << Log();
    EXPECT_TRUE(probe.Ports("^RtApiJack:", 0).empty());

    const std::vector<float>& recording = recorder.Recording();
    EXPECT_TRUE(WaitFor([&] { return Peak(recording, recorder.Recorded() - kPeriod, recorder.Recorded()) == 0.0f; }));
    std::size_t last = recorder.Recorded();  // one after the last sound
    while (last > 0 && !(std::abs(recording[last - 1]) > 1e-5f)) --last;
    if (last < kRate / 2) {
      ADD_FAILURE() << "the recording ends too soon";
      return {};
    }
    return {Peak(recording, last - kPeriod - kRate / 10, last - kPeriod), Peak(recording, last - kPeriod / 4, last)};
  }
};

TEST_F(ProgramSignalsWithJack, CtrlCWhilePlayingFadesTheOutputToZeroClosesTheStreamAndEndsWithZero) {
  if (!orveltest::ServerProcess::Installed("jackd")) GTEST_SKIP() << "jackd is not installed";
  orveltest::JackServer server;
  ASSERT_TRUE(server.Ready()) << "the JACK server did not start";
  WriteSettings("driver=1\r\nsr=48000\r\n");
  // The output's last period falls to zero instead of stopping at full level. A machine too
  // busy for the server's clock may drop the faded period, computed late, and the recorder
  // then hears an earlier one as the last: one of three runs must show the fade.
  OutputEnd heard;
  for (int run = 0; run < 3 && !HasFailure(); ++run) {
    heard = InterruptWhilePlaying();
    EXPECT_EQ(Stored("audio", "driver"), "1");
    ExpectTheSettingsWritten("512");
    RecordProperty("peakPlaying" + std::to_string(run), std::to_string(heard.playing));
    RecordProperty("peakOfTheLastQuarterPeriod" + std::to_string(run), std::to_string(heard.end));
    if (heard.playing > 0.01f && heard.end < 0.5f * heard.playing) break;
  }
  EXPECT_GT(heard.playing, 0.01f);
  EXPECT_LT(heard.end, 0.5f * heard.playing) << "the sound stopped at full level: no fade-out";
}

TEST_F(ProgramSignals, ASignalAsSoonAsJackAudioPlaysDuringTheStartEndsWithZero) {
  if (!orveltest::ServerProcess::Installed("jackd")) GTEST_SKIP() << "jackd is not installed";
  orveltest::JackServer server;
  ASSERT_TRUE(server.Ready()) << "the JACK server did not start";
  WriteSettings("driver=1\r\nsr=48000\r\n");
  const orveltest::JackTestClient probe("orvelprobe", 0, 0, 0.0, 0.0, 0);
  ASSERT_TRUE(probe.Active());
  auto program = Start({});
  // The stream starts before the window is made; the signal goes as soon as it plays, most
  // often before the window shows.
  ASSERT_TRUE(WaitFor([&] { return probe.Ports("^RtApiJack:", 0).size() == 4; })) << Log();
  ASSERT_EQ(::kill(program->Pid(), SIGTERM), 0);
  RecordProperty("windowShownAtTheSignal", WindowsTitled("OrvelNormalizer").empty() ? "no" : "yes");
  EXPECT_EQ(program->Wait(kExitGuardMs), 0) << Log();
  EXPECT_TRUE(probe.Ports("^RtApiJack:", 0).empty());
  ExpectTheSettingsWritten("512");
}

}  // namespace
