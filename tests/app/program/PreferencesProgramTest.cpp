// The preferences dialog in the program as a user meets it (ProgramFixture.h), with the
// program's audio on a JACK server of the test's own (dummy driver).
#include <gtest/gtest.h>
#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>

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
using orveltest::ReadAll;
using orveltest::WaitFor;

// Counts the arrivals of JACK clients of one name on the server. RtAudio's stream is the
// client "RtApiJack", made anew each time the stream opens (its device probes use other names).
class JackClientArrivals {
 public:
  explicit JackClientArrivals(std::string name) : mName(std::move(name)) {
    mClient = jack_client_open("orveltest-arrivals", JackNoStartServer, nullptr);
    if (!mClient) return;
    jack_set_client_registration_callback(mClient, &OnRegistration, this);
    mActive = jack_activate(mClient) == 0;
  }
  ~JackClientArrivals() {
    if (mClient) jack_client_close(mClient);
  }
  JackClientArrivals(const JackClientArrivals&) = delete;
  JackClientArrivals& operator=(const JackClientArrivals&) = delete;

  bool Active() const { return mActive; }
  int Count() const { return mCount.load(); }

 private:
  static void OnRegistration(const char* name, int registered, void* self) noexcept {
    auto* arrivals = static_cast<JackClientArrivals*>(self);
    if (registered != 0 && arrivals->mName == name) ++arrivals->mCount;
  }

  std::string mName;
  jack_client_t* mClient = nullptr;
  bool mActive = false;
  std::atomic<int> mCount{0};
};

class ProgramPreferences : public orveltest::ProgramFixture {
 protected:
  std::string StoredBufferSize() const { return IniDocument(ReadAll(Settings())).Get("audio", "buffer").value_or(""); }
  fs::path Settings() const { return home.ConfigHome() / "OrvelNormalizer" / "settings.ini"; }
};

TEST_F(ProgramPreferences, WithJackAudioCtrlCommaOpensEscapeChangesNothingAndANewBufferSizeIsSavedAndRestarts) {
  if (!orveltest::ServerProcess::Installed("jackd")) GTEST_SKIP() << "jackd is not installed";
  orveltest::JackServer server;
  ASSERT_TRUE(server.Ready()) << "the JACK server did not start";
  fs::create_directories(Settings().parent_path());
  ASSERT_TRUE(orveltest::WriteAll(Settings(), "[audio]\r\ndriver=1\r\nsr=48000\r\n"));
  const JackClientArrivals streams("RtApiJack");
  ASSERT_TRUE(streams.Active());
  const orveltest::JackTestClient probe("orvelprobe", 0, 0, 0.0, 0.0, 0);
  ASSERT_TRUE(probe.Active());
  const auto streamPorts = [&] { return probe.Ports("^RtApiJack:", 0).size(); };

  auto program = Start({});
  const ::Window main = MainWindow();
  ASSERT_NE(main, 0u) << Log();
  ASSERT_TRUE(WaitFor([&] { return streamPorts() == 4; })) << Log();  // a duplex stream
  ASSERT_EQ(streams.Count(), 1);
  const std::string started = ReadAll(Settings());  // written at the start
  const fs::file_time_type startedTime = fs::last_write_time(Settings());
  const std::size_t storedBuffer = started.find("buffer=512\r\n");
  ASSERT_NE(storedBuffer, std::string::npos) << started;

  // Escape: Cancel, with nothing changed.
  ASSERT_NE(OpenPreferences(main), 0u) << "Ctrl+, opened nothing\n" << Log();
  ASSERT_TRUE(ClosePreferencesWith({XK_Escape}));
  ASSERT_NE(OpenPreferences(main), 0u);  // the Cancel before has ended
  EXPECT_EQ(ReadAll(Settings()), started);
  EXPECT_EQ(fs::last_write_time(Settings()), startedTime);  // not even written again
  EXPECT_EQ(streams.Count(), 1);

  // The focus starts on OK; Tab goes on to Cancel, the driver list and the buffer-size list,
  // where Down picks the next size; Return is OK. Keys lost on a dialog shown a moment ago
  // leave an OK or a Cancel without a change: the keys are sent again to a dialog opened anew
  // until the new size is stored.
  int arrivalsBefore = 0;
  for (int attempt = 0; attempt < 5 && StoredBufferSize() != "1024"; ++attempt) {
    arrivalsBefore = streams.Count();
    for (const KeySym key : {XK_Tab, XK_Tab, XK_Tab, XK_Down, XK_Return}) Press({key});
    if (!Gone(kPreferences)) {
      ASSERT_TRUE(ClosePreferencesWith({XK_Escape}));
    }
    ASSERT_NE(OpenPreferences(main), 0u);  // the OK and the save after it have ended
  }
  std::string expected = started;
  expected.replace(storedBuffer, 10, "buffer=1024");
  EXPECT_EQ(ReadAll(Settings()), expected);  // the whole file written again
  EXPECT_EQ(streams.Count(), arrivalsBefore + 1) << "the stream did not restart";
  EXPECT_TRUE(WaitFor([&] { return streamPorts() == 4; }));

  ASSERT_TRUE(ClosePreferencesWith({XK_Escape}));
  QuitFromTheMenu(main);
  EXPECT_EQ(program->Wait(kExitGuardMs), 0) << Log();
}

TEST_F(ProgramPreferences, SwitchingFromPulseAudioToJackPlaysAtTheServersRateAndSavesIt) {
  if (!orveltest::ServerProcess::Installed("jackd") || !orveltest::ServerProcess::Installed("pulseaudio"))
    GTEST_SKIP() << "jackd or pulseaudio is not installed";
  orveltest::PulseServer pulse;
  if (!pulse.Ready()) GTEST_SKIP() << "no PulseAudio server can run here (see pulseaudio.log in TMPDIR)";
  orveltest::JackServer jack;
  ASSERT_TRUE(jack.Ready()) << "the JACK server did not start";
  fs::create_directories(Settings().parent_path());
  ASSERT_TRUE(orveltest::WriteAll(Settings(), "[audio]\r\ndriver=0\r\n"));  // the rate: 44100, the default
  const orveltest::JackTestClient probe("orvelprobe", 0, 0, 0.0, 0.0, 0);
  ASSERT_TRUE(probe.Active());

  auto program = Start({});
  const ::Window main = MainWindow();
  ASSERT_NE(main, 0u) << Log();
  const auto stored = [&](const char* key) { return IniDocument(ReadAll(Settings())).Get("audio", key).value_or(""); };
  ASSERT_TRUE(WaitFor([&] { return stored("sr") == "44100"; })) << Log();  // written at the start

  // The focus starts on OK; Tab goes on to Cancel and the driver list, where Down picks JACK;
  // Return is OK. Keys lost on a dialog shown a moment ago leave an OK or a Cancel without the
  // switch: the keys are sent again to a dialog opened anew until the new driver is stored.
  for (int attempt = 0; attempt < 5 && stored("driver") != "1"; ++attempt) {
    ASSERT_NE(OpenPreferences(main), 0u) << Log();
    for (const KeySym key : {XK_Tab, XK_Tab, XK_Down, XK_Return}) Press({key});
    if (!Gone(kPreferences)) {
      ASSERT_TRUE(ClosePreferencesWith({XK_Escape}));
    }
  }
  EXPECT_EQ(stored("driver"), "1");
  EXPECT_EQ(stored("sr"), std::to_string(orveltest::JackServer::kSampleRate));  // the rate that runs
  EXPECT_TRUE(WaitFor([&] { return probe.Ports("^RtApiJack:", 0).size() == 4; })) << Log();
  EXPECT_TRUE(WindowsTitled("Error").empty());

  QuitFromTheMenu(main);
  EXPECT_EQ(program->Wait(kExitGuardMs), 0) << Log();
}

TEST_F(ProgramPreferences, AFileTheProgramCannotUseIsReplacedByOkAndNotByCancel) {
  fs::create_directories(Settings().parent_path());
  std::string large = "[audio]\r\nbuffer=256\r\n";
  while (large.size() < 300 * 1024) large += "; written by another tool, far too long to be settings\r\n";
  ASSERT_TRUE(orveltest::WriteAll(Settings(), large));
  auto program = Start({"--no-io"});
  const ::Window main = MainWindow();
  ASSERT_NE(main, 0u) << Log();

  ASSERT_NE(OpenPreferences(main), 0u) << "Ctrl+, opened nothing\n" << Log();
  ASSERT_TRUE(ClosePreferencesWith({XK_Escape}));
  ASSERT_NE(OpenPreferences(main), 0u);  // the Cancel before has ended
  EXPECT_TRUE(ReadAll(Settings()) == large) << "Cancel wrote the file";

  // The focus starts on OK. A Return lost on a dialog shown a moment ago leaves it open: it
  // is cancelled and opened anew until the file is replaced.
  for (int attempt = 0; attempt < 5 && StoredBufferSize() != "512"; ++attempt) {
    Press({XK_Return});
    if (!Gone(kPreferences)) {
      ASSERT_TRUE(ClosePreferencesWith({XK_Escape}));
    }
    ASSERT_NE(OpenPreferences(main), 0u);  // the OK and the save after it have ended
  }
  EXPECT_EQ(ReadAll(Settings()),
            "[audio]\r\ndriver=0\r\nindev=Default Device\r\noutdev=Default Device\r\nin1=1\r\nin2=2\r\nout1=1\r\n"
            "out2=2\r\nbuffer=512\r\nsr=44100\r\n[midi]\r\nindev=off\r\noutdev=off\r\ninchan=0\r\noutchan=0\r\n");

  ASSERT_TRUE(ClosePreferencesWith({XK_Escape}));
  QuitFromTheMenu(main);
  EXPECT_EQ(program->Wait(kExitGuardMs), 0) << Log();
}

}  // namespace
