// Real child processes, followed through a loop driven by hand: arguments without a shell,
// outcomes, output, and no process left behind however the program or its owner ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "FakeEventLoop.h"
#include "FakePrograms.h"
#include "FileContents.h"
#include "FileDialogLinux.h"
#include "ProgramRunner.h"
#include "TempHome.h"

namespace {

namespace fs = std::filesystem;
using iplug::ProgramResult;
using orveltest::NoChildLeft;

class ProgramRunner : public testing::Test {
 protected:
  // Starts argv and turns the loop until it has ended; the result, or nothing when it did
  // not start or end.
  std::optional<ProgramResult> Run(const std::vector<std::string>& argv) {
    std::optional<ProgramResult> result;
    iplug::ProgramStart start = runner.Start(argv, [&](ProgramResult r) { result = std::move(r); });
    if (!start.program) return std::nullopt;
    EXPECT_FALSE(result.has_value());  // never inside Start
    EXPECT_TRUE(loop.RunUntil([&] { return result.has_value(); }));
    start.program.reset();
    EXPECT_EQ(loop.Timers() + loop.Watches(), 0);
    return result;
  }

  orveltest::TempHome temp;
  orveltest::FakePrograms programs{temp.Root() / "bin"};
  orveltest::FakeEventLoop loop;
  iplug::SpawnProgramRunner runner{loop, loop};
};

TEST_F(ProgramRunner, ArgumentsReachTheProgramVerbatimWithoutAShell) {
  programs.Add("echo-args", "for a in \"$@\"; do printf '[%s]' \"$a\"; done; exit 3");
  const fs::path marker = temp.Root() / "marker";
  const std::vector<std::string> argv = {
      "echo-args", "two words", "quote\" and 'single'", "$(touch " + marker.string() + ")",
      "; touch " + marker.string(), "*", "", "line\nbreak", "back\\slash"};

  const std::optional<ProgramResult> result = Run(argv);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->outcome, ProgramResult::kExited);
  EXPECT_EQ(result->exitCode, 3);
  std::string expected;
  for (std::size_t i = 1; i < argv.size(); ++i) expected += "[" + argv[i] + "]";
  EXPECT_EQ(result->output, expected);
  EXPECT_FALSE(fs::exists(marker));
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(ProgramRunner, OutcomesOfSilentNoisyKilledAndEarlyClosingPrograms) {
  struct Case {
    const char* program;
    const char* script;
    bool watched;  // false: a loop that watches no descriptors, where the timer reads the output
    ProgramResult::EOutcome outcome;
    int exitCode;
    std::string output;
  };
  const Case cases[] = {
      {"reads-stdin", "/bin/cat", true, ProgramResult::kExited, 0, ""},  // would wait on an inherited terminal
      {"floods", "/usr/bin/head -c 1000000 /dev/zero", true, ProgramResult::kExited, 0,
       std::string(iplug::kMaxProgramOutput, '\0')},
      {"killed", "kill -9 $$", true, ProgramResult::kAbnormal, -1, ""},
      // Ends its output long before it ends: the timer finds its end.
      {"closes-early", "printf done; exec >&-; /bin/sleep 0.2; exit 4", true, ProgramResult::kExited, 4, "done"},
      {"talks", "printf 'a line'; exit 5", false, ProgramResult::kExited, 5, "a line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    programs.Add(c.program, c.script);
    loop.refuseWatches = !c.watched;
    const std::optional<ProgramResult> result = Run({c.program});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->outcome, c.outcome);
    EXPECT_EQ(result->exitCode, c.exitCode);
    EXPECT_EQ(result->output, c.output);
  }
  EXPECT_TRUE(NoChildLeft());

  const iplug::ProgramStart missing = runner.Start({"no-such-program"}, [](ProgramResult) {});
  EXPECT_EQ(missing.program, nullptr);
  EXPECT_EQ(missing.error, ENOENT);
  EXPECT_EQ(runner.Start({}, [](ProgramResult) {}).program, nullptr);
}

TEST_F(ProgramRunner, AProgramLetGoOfWhileRunningIsKilledAndReapedWithoutAnAnswer) {
  const fs::path pidFile = temp.Root() / "pid";
  programs.Add("waits", "echo $$ > '" + pidFile.string() + "'; exec /bin/sleep 30");
  iplug::ProgramStart start = runner.Start({"waits"}, [](ProgramResult) { ADD_FAILURE() << "answered"; });
  ASSERT_NE(start.program, nullptr);
  ASSERT_TRUE(loop.RunUntil([&] { return !orveltest::ReadAll(pidFile).empty(); }));
  const pid_t pid = std::stoi(orveltest::ReadAll(pidFile));

  start.program.reset();
  EXPECT_EQ(::kill(pid, 0), -1);  // gone, and no zombie keeps its number
  EXPECT_EQ(errno, ESRCH);
  EXPECT_TRUE(NoChildLeft());
  EXPECT_EQ(loop.Timers() + loop.Watches(), 0);

  // A loop without a timer cannot follow the program: it is ended at once.
  loop.refuseTimers = true;
  const iplug::ProgramStart refused = runner.Start({"waits"}, [](ProgramResult) { ADD_FAILURE() << "answered"; });
  EXPECT_EQ(refused.program, nullptr);
  EXPECT_EQ(refused.error, 0);
  EXPECT_TRUE(NoChildLeft());
  EXPECT_EQ(loop.Watches(), 0);
}

TEST_F(ProgramRunner, TheFilePromptRunsTheRealZenityProgramByName) {
  const fs::path log = temp.Root() / "args";
  programs.Add("zenity", "for a in \"$@\"; do printf '%s|' \"$a\" >> '" + log.string() + "'; done; echo >> '" +
                             log.string() + "'\n"
                             "case \"$1\" in --file-selection) echo '" + temp.Root().string() +
                             "/picked';; esac");

  iplug::igraphics::FileDialogLinux dialog(runner);
  std::optional<std::string> fileName;
  ASSERT_TRUE(dialog.Open("", temp.Root().string(), iplug::EFileAction::Save, "orvelpreset",
                          [&](const std::string& name) { fileName = name; }));
  ASSERT_TRUE(loop.RunUntil([&] { return fileName.has_value(); }));
  EXPECT_EQ(fileName, temp.Root().string() + "/picked.orvelpreset");
  EXPECT_EQ(orveltest::ReadAll(log), "--file-selection|--save|--filename=" + temp.Root().string() +
                                         "/|--file-filter=orvelpreset files | *.orvelpreset|\n");
  EXPECT_TRUE(NoChildLeft());
}

}  // namespace
