#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "FileContents.h"
#include "FileDialog.h"
#include "ProgramRunner.h"
#include "TempHome.h"

namespace {

namespace fs = std::filesystem;
using iplug::ProgramResult;

// A folder of fake programs that stands alone on PATH for the lifetime of the object.
class FakePrograms {
 public:
  explicit FakePrograms(const fs::path& folder) : mFolder(folder) {
    fs::create_directories(folder);
    const char* path = std::getenv("PATH");
    if (path) mSavedPath = path;
    ::setenv("PATH", folder.c_str(), 1);
  }
  ~FakePrograms() {
    if (mSavedPath)
      ::setenv("PATH", mSavedPath->c_str(), 1);
    else
      ::unsetenv("PATH");
  }
  FakePrograms(const FakePrograms&) = delete;
  FakePrograms& operator=(const FakePrograms&) = delete;

  // An executable shell script of that name.
  void Add(const std::string& name, const std::string& body) {
    const fs::path file = mFolder / name;
    ASSERT_TRUE(orveltest::WriteAll(file, "#!/bin/sh\n" + body + "\n"));
    ASSERT_EQ(::chmod(file.c_str(), 0755), 0);
  }

 private:
  fs::path mFolder;
  std::optional<std::string> mSavedPath;
};

TEST(ProgramRunner, ArgumentsReachTheProgramVerbatimWithoutAShell) {
  const orveltest::TempHome temp;
  FakePrograms programs(temp.Root() / "bin");
  programs.Add("echo-args", "for a in \"$@\"; do printf '[%s]' \"$a\"; done; exit 3");
  const fs::path marker = temp.Root() / "marker";
  const std::vector<std::string> argv = {
      "echo-args", "two words", "quote\" and 'single'", "$(touch " + marker.string() + ")",
      "; touch " + marker.string(), "*", "", "line\nbreak", "back\\slash"};

  const ProgramResult result = iplug::SpawnProgramRunner().Run(argv);
  EXPECT_EQ(result.outcome, ProgramResult::kExited);
  EXPECT_EQ(result.exitCode, 3);
  std::string expected;
  for (std::size_t i = 1; i < argv.size(); ++i) expected += "[" + argv[i] + "]";
  EXPECT_EQ(result.output, expected);
  EXPECT_FALSE(fs::exists(marker));
}

TEST(ProgramRunner, OutcomesOfMissingSilentNoisyAndKilledPrograms) {
  const orveltest::TempHome temp;
  FakePrograms programs(temp.Root() / "bin");
  programs.Add("reads-stdin", "/bin/cat");  // would wait forever on an inherited terminal
  programs.Add("floods", "/usr/bin/head -c 1000000 /dev/zero");
  programs.Add("killed", "kill -9 $$");

  const ProgramResult missing = iplug::SpawnProgramRunner().Run({"no-such-program"});
  EXPECT_EQ(missing.outcome, ProgramResult::kNotStarted);
  EXPECT_EQ(missing.error, ENOENT);
  EXPECT_EQ(iplug::SpawnProgramRunner().Run({}).outcome, ProgramResult::kNotStarted);

  const ProgramResult reads = iplug::SpawnProgramRunner().Run({"reads-stdin"});
  EXPECT_EQ(reads.outcome, ProgramResult::kExited);
  EXPECT_EQ(reads.exitCode, 0);
  EXPECT_EQ(reads.output, "");

  const ProgramResult floods = iplug::SpawnProgramRunner().Run({"floods"});
  EXPECT_EQ(floods.outcome, ProgramResult::kExited);
  EXPECT_EQ(floods.exitCode, 0);
  EXPECT_EQ(floods.output, std::string(iplug::kMaxProgramOutput, '\0'));

  EXPECT_EQ(iplug::SpawnProgramRunner().Run({"killed"}).outcome, ProgramResult::kAbnormal);
}

TEST(ProgramRunner, TheFilePromptRunsTheRealZenityProgramByName) {
  const orveltest::TempHome temp;
  FakePrograms programs(temp.Root() / "bin");
  const fs::path log = temp.Root() / "args";
  programs.Add("zenity", "for a in \"$@\"; do printf '%s|' \"$a\" >> '" + log.string() +
                             "'; done; echo >> '" + log.string() + "'\n"
                             "case \"$1\" in --file-selection) echo '" + temp.Root().string() +
                             "/picked';; esac");

  iplug::SpawnProgramRunner runner;
  std::string fileName;
  iplug::igraphics::FileDialog(runner).PromptForFile(fileName, temp.Root().string(), iplug::EFileAction::Save,
                                                     "orvelpreset");
  EXPECT_EQ(fileName, temp.Root().string() + "/picked.orvelpreset");
  EXPECT_EQ(orveltest::ReadAll(log), "--file-selection|--save|--filename=" + temp.Root().string() +
                                         "/|--file-filter=orvelpreset files | *.orvelpreset|\n");
}

}  // namespace
