// The standalone program as a user meets it (ProgramFixture.h).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FileContents.h"
#include "ImageCompare.h"
#include "JackTestClient.h"
#include "ProgramScreenshot.h"  // before ProgramFixture.h and its Xlib macros
#include "ProgramFixture.h"
#include "ServerProcess.h"

// Last: Xlib's macros reach nothing above.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

namespace fs = std::filesystem;

using orveltest::kExitGuardMs;
using orveltest::ProgramProcess;
using orveltest::WaitFor;

// Adds nothing to ProgramFixture; the tests use its Start, MainWindow, WindowsTitled, Press,
// QuitFromTheMenu, Log and home.
class Program : public orveltest::ProgramFixture {};

TEST_F(Program, AScreenshotStartSavesTheEditorAtTheScreensScaleAndEnds) {
  // One start per scale, with GDK_SCALE set only around that start, so the second run does not see
  // the first's value and later tests see none.
  for (const int scale : {1, 2}) {
    ::setenv("GDK_SCALE", std::to_string(scale).c_str(), 1);
    const fs::path shot = home.Root() / ("shot " + std::to_string(scale) + ".png");  // a blank in the path
    // Start must come after setenv: the spawned program gets a copy of this process's environment
    // taken when it is spawned, so a later change would not reach it.
    auto program = Start({"--no-io", "--screenshot", shot.string()});
    // A screenshot start ends by itself; Wait yields empty if it still runs after the guard, and a
    // negative number if a signal ended it, so only an exit with 0 passes.
    EXPECT_EQ(program->Wait(kExitGuardMs), 0) << Log();
    ::unsetenv("GDK_SCALE");
    orveltest::ExpectTheEditorAt(shot, scale);
  }
}

TEST_F(Program, AScreenshotStartShowsItsWindowOnTheScreenHalfASecondBeforeSavingIt) {
  using Clock = std::chrono::steady_clock;
  const fs::path shot = home.Root() / "shot.png";
  auto program = Start({"--screenshot", shot.string()});
  std::optional<Clock::time_point> shown, saved;
  bool shownBeforeTheFile = false;
  // Polls until the program has ended, noting the first moment a titled window shows, whether the
  // file was still absent then, and the first moment the file exists; the optional checks take
  // each only once.
  ASSERT_TRUE(WaitFor([&] {
    if (!shown && !WindowsTitled("OrvelNormalizer").empty()) {
      shown = Clock::now();
      shownBeforeTheFile = !fs::exists(shot);
    }
    if (!saved && fs::exists(shot)) saved = Clock::now();
    return !program->Running();
  }));
  // Running already reaped the process and kept its code, so Wait(0) returns that code without
  // waiting.
  EXPECT_EQ(program->Wait(0), 0) << Log();
  ASSERT_TRUE(shown) << "the window was never viewable";
  ASSERT_TRUE(shownBeforeTheFile) << "the window came with the file";
  ASSERT_TRUE(saved);
  // The file follows half a second after the window is shown; half of that, for a test that
  // looks late. A window mapped only once the editor's first frame is over (which may take
  // longer than the delay) comes moments before the file, or with it.
  const auto onScreen = std::chrono::duration_cast<std::chrono::milliseconds>(*saved - *shown);
  RecordProperty("msOnTheScreenBeforeTheFile", std::to_string(onScreen.count()));
  EXPECT_GE(onScreen, std::chrono::milliseconds(250));
  orveltest::ExpectTheEditorAt(shot, 1);
}

TEST_F(Program, AScreenshotThatCannotBeSavedEndsWithTwo) {
  // The folder "missing" is never made, so the program cannot write the file; it must end with 2
  // and name the path in its log.
  const fs::path shot = home.Root() / "missing" / "shot.png";
  auto program = Start({"--screenshot", shot.string()});
  EXPECT_EQ(program->Wait(kExitGuardMs), 2) << Log();
  EXPECT_NE(Log().find(shot.string()), std::string::npos) << Log();
  EXPECT_FALSE(fs::exists(shot));
}

TEST_F(Program, ASecondStartRaisesTheFirstAndEndsAndAScreenshotStartThenFails) {
  auto first = Start({"--no-io"});
  const ::Window window = MainWindow();
  ASSERT_NE(window, 0u) << Log();
  // Focus is moved off the program's window, so the later check shows that the second start gave
  // it back.
  XSetInputFocus(x, PointerRoot, RevertToPointerRoot, CurrentTime);
  XSync(x, False);

  auto second = Start({});
  EXPECT_EQ(second->Wait(kExitGuardMs), 0);
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(x, &focus, &revert);
  EXPECT_EQ(focus, window);  // brought to the front and given the keyboard

  const fs::path shot = home.Root() / "shot.png";
  // With one copy running, a screenshot start must fail with 2 and save nothing, leaving the first
  // copy and its single window as they were.
  auto screenshot = Start({"--screenshot", shot.string()});
  EXPECT_EQ(screenshot->Wait(kExitGuardMs), 2);
  EXPECT_FALSE(fs::exists(shot));
  EXPECT_TRUE(first->Running());
  EXPECT_EQ(WindowsTitled("OrvelNormalizer").size(), 1u);
}

TEST_F(Program, OfStartsRacingEachOtherExactlyOneRuns) {
  std::vector<std::unique_ptr<ProgramProcess>> programs;
  // Three starts with no wait between them; which one survives is left open, and only the count is
  // checked.
  for (int i = 0; i < 3; ++i) programs.push_back(Start({"--no-io"}));
  int ended = 0;
  ASSERT_TRUE(WaitFor([&] {
    ended = 0;
    for (auto& program : programs) ended += program->Running() ? 0 : 1;
    return ended == 2;
  })) << Log();
  for (auto& program : programs) {
    // Only ended ones are checked, since Wait(0) on the running one would return empty.
    if (!program->Running()) {
      EXPECT_EQ(program->Wait(0), 0);
    }
  }
  ASSERT_NE(MainWindow(), 0u);
  EXPECT_EQ(WindowsTitled("OrvelNormalizer").size(), 1u);
  ended = 0;
  // Counted again after the window checks, so the survivor is known to still run at the end and
  // not only at the poll.
  for (auto& program : programs) ended += program->Running() ? 0 : 1;
  EXPECT_EQ(ended, 2);  // the one left runs on
}

TEST_F(Program, CtrlShiftSWhileTheEditorHasTheKeyboardSavesIntoTmpdirAndAsksToOpenIt) {
  auto program = Start({"--no-io"});
  const ::Window window = MainWindow();
  ASSERT_NE(window, 0u) << Log();
  // The shortcut is sent with the keyboard on the editor inside the main window, not on the window
  // itself.
  XSetInputFocus(x, Editor(window), RevertToParent, CurrentTime);
  Press({XK_Control_L, XK_Shift_L, XK_s});

  ASSERT_TRUE(WaitFor([&] { return !WindowsTitled("Screenshot Saved").empty(); })) << Log();
  std::vector<fs::path> shots;
  // Every .png in TMPDIR counts, so the check for exactly one holds only if TMPDIR held no other
  // picture beforehand.
  for (const auto& entry : fs::directory_iterator(std::getenv("TMPDIR")))
    if (entry.path().extension() == ".png") shots.push_back(entry.path());
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].filename().string().rfind("Orvel Normalizer_screenshot_", 0), 0u) << shots[0];
  const iplug::RgbaImage image = orveltest::ReadPng(shots[0]);
  EXPECT_EQ(image.width, 624);
  EXPECT_EQ(image.height, 496);

  // The question holds the keyboard until it is answered (Escape: no).
  XSetInputFocus(x, WindowsTitled("Screenshot Saved").at(0), RevertToParent, CurrentTime);
  Press({XK_Escape});
  ASSERT_TRUE(WaitFor([&] { return WindowsTitled("Screenshot Saved").empty(); }));
  QuitFromTheMenu(window);
  EXPECT_EQ(program->Wait(kExitGuardMs), 0) << Log();
}

TEST_F(Program, QuitFromTheMenuEndsWithZero) {
  auto program = Start({"--no-io"});
  const ::Window window = MainWindow();
  ASSERT_NE(window, 0u) << Log();
  QuitFromTheMenu(window);
  EXPECT_EQ(program->Wait(kExitGuardMs), 0) << Log();
  EXPECT_TRUE(WindowsTitled("OrvelNormalizer").empty());
}

TEST_F(Program, QuitFromTheMenuWhileJackAudioRunsFadesOutClosesAndEndsWithZero) {
  if (!orveltest::ServerProcess::Installed("jackd")) GTEST_SKIP() << "jackd is not installed";
  orveltest::JackServer server;
  ASSERT_TRUE(server.Ready()) << "the JACK server did not start";
  // The settings file, written before the start with CRLF line ends, sets the driver and rate keys
  // the program reads for this JACK run.
  fs::create_directories(home.ConfigHome() / "OrvelNormalizer");
  ASSERT_TRUE(orveltest::WriteAll(home.ConfigHome() / "OrvelNormalizer" / "settings.ini",
                                  "[audio]\r\ndriver=1\r\nsr=48000\r\n"));
  auto program = Start({});
  const ::Window window = MainWindow();
  ASSERT_NE(window, 0u) << Log();
  // A client with no ports of its own, used only to list the server's ports.
  const orveltest::JackTestClient probe("orvelprobe", 0, 0, 0.0, 0.0, 0);
  ASSERT_TRUE(probe.Active());
  ASSERT_TRUE(WaitFor([&] { return probe.Ports("^RtApiJack:", 0).size() == 4; })) << Log();  // a duplex stream

  QuitFromTheMenu(window);
  EXPECT_EQ(program->Wait(kExitGuardMs), 0) << Log();
  EXPECT_TRUE(probe.Ports("^RtApiJack:", 0).empty());
}

}  // namespace
