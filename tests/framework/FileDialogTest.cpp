#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FileContents.h"
#include "FileDialog.h"
#include "ScriptedProgramRunner.h"
#include "TempHome.h"

namespace {

namespace fs = std::filesystem;
using iplug::EFileAction;
using iplug::igraphics::FileDialog;
using orveltest::Exited;
using Args = std::vector<std::string>;

const std::string kFilter = "--file-filter=orvelpreset files | *.orvelpreset";

TEST(FileDialog, OpenRunsZenityWithTheStartFolderAndFilterAndReturnsTheChosenPath) {
  orveltest::ScriptedProgramRunner runner;
  runner.answers = {Exited(0, "/home/u/My Presets/a \"b\".orvelpreset\n")};
  std::string fileName;
  FileDialog(runner).PromptForFile(fileName, "/home/u/My Presets", EFileAction::Open, "orvelpreset");
  EXPECT_EQ(fileName, "/home/u/My Presets/a \"b\".orvelpreset");
  ASSERT_EQ(runner.calls.size(), 1u);
  EXPECT_EQ(runner.calls[0], (Args{"zenity", "--file-selection", "--filename=/home/u/My Presets/", kFilter}));
}

TEST(FileDialog, CancellingOrAnUnusableAnswerGivesAnEmptyName) {
  struct Case {
    const char* what;
    iplug::ProgramResult answer;
    bool explained;  // a reason on standard error
  };
  iplug::ProgramResult killed;
  killed.outcome = iplug::ProgramResult::kAbnormal;
  const Case cases[] = {
      {"cancelled", Exited(1), false},
      {"nothing chosen", Exited(0, "\n"), false},
      {"zenity failed", Exited(255), true},
      {"zenity killed", killed, true},
      {"two lines", Exited(0, "/a\n/b\n"), true},
      {"a path longer than any file system allows", Exited(0, "/" + std::string(5000, 'x') + "\n"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    orveltest::ScriptedProgramRunner runner;
    runner.answers = {c.answer};
    std::string fileName = "suggested";
    testing::internal::CaptureStderr();
    FileDialog(runner).PromptForFile(fileName, "/tmp", EFileAction::Open, "orvelpreset");
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(fileName, "");
    EXPECT_EQ(errors.empty(), !c.explained) << errors;
    ASSERT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(runner.calls[0][2], "--filename=/tmp/suggested");
  }
}

TEST(FileDialog, KdialogStandsInWhenZenityCannotStartAndNeitherGivesAReason) {
  orveltest::ScriptedProgramRunner runner;
  runner.missing = {"zenity"};
  runner.answers = {Exited(0, "/p/x.orvelpreset\n")};
  std::string fileName;
  FileDialog(runner).PromptForFile(fileName, "/p", EFileAction::Save, "orvelpreset");
  EXPECT_EQ(fileName, "/p/x.orvelpreset");
  ASSERT_EQ(runner.calls.size(), 2u);
  EXPECT_EQ(runner.calls[1], (Args{"kdialog", "--getsavefilename", "/p/", "orvelpreset files (*.orvelpreset)"}));

  orveltest::ScriptedProgramRunner none;
  none.missing = {"zenity", "kdialog"};
  fileName = "keep?";
  testing::internal::CaptureStderr();
  FileDialog(none).PromptForFile(fileName, "/p", EFileAction::Open, "orvelpreset");
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(fileName, "");
  EXPECT_NE(errors.find("zenity"), std::string::npos) << errors;
  EXPECT_NE(errors.find("kdialog"), std::string::npos) << errors;
}

TEST(FileDialog, SaveAppendsTheExtensionAndAsksBeforeReplacingTheFinalFile) {
  const orveltest::TempHome temp;
  const std::string dir = temp.Root().string();
  ASSERT_TRUE(orveltest::WriteAll(temp.Root() / "taken.orvelpreset", "old"));
  ASSERT_TRUE(orveltest::WriteAll(temp.Root() / "taken", "a file without the extension"));

  // A new name: the extension is appended and nobody is asked.
  orveltest::ScriptedProgramRunner fresh;
  fresh.answers = {Exited(0, dir + "/new\n")};
  std::string fileName;
  FileDialog(fresh).PromptForFile(fileName, dir, EFileAction::Save, "orvelpreset");
  EXPECT_EQ(fileName, dir + "/new.orvelpreset");
  ASSERT_EQ(fresh.calls.size(), 1u);
  EXPECT_EQ(fresh.calls[0], (Args{"zenity", "--file-selection", "--save", "--filename=" + dir + "/", kFilter}));

  // "taken" is free as typed, but the file written would be taken.orvelpreset: the question
  // names that file; "no" reopens the dialog at that name, "yes" on the second round.
  orveltest::ScriptedProgramRunner runner;
  runner.answers = {Exited(0, dir + "/taken\n"), Exited(1), Exited(0, dir + "/taken.orvelpreset\n"), Exited(0)};
  fileName.clear();
  FileDialog(runner).PromptForFile(fileName, dir, EFileAction::Save, "orvelpreset");
  EXPECT_EQ(fileName, dir + "/taken.orvelpreset");
  ASSERT_EQ(runner.calls.size(), 4u);
  const Args question = {"zenity", "--question", "--no-markup",
                         "--text=\"" + dir + "/taken.orvelpreset\" already exists.\nDo you want to replace it?"};
  EXPECT_EQ(runner.calls[1], question);
  EXPECT_EQ(runner.calls[2][3], "--filename=" + dir + "/taken.orvelpreset");
  EXPECT_EQ(runner.calls[3], question);

  // The same through kdialog, cancelled after "no".
  orveltest::ScriptedProgramRunner kde;
  kde.missing = {"zenity"};
  kde.answers = {Exited(0, dir + "/taken.orvelpreset\n"), Exited(1), Exited(1)};
  fileName.clear();
  FileDialog(kde).PromptForFile(fileName, dir, EFileAction::Save, "orvelpreset");
  EXPECT_EQ(fileName, "");
  ASSERT_EQ(kde.calls.size(), 4u);  // zenity (missing), dialog, question, dialog
  EXPECT_EQ(kde.calls[2], (Args{"kdialog", "--warningyesno",
                                "\"" + dir + "/taken.orvelpreset\" already exists.\nDo you want to replace it?"}));
  EXPECT_EQ(kde.calls[3], (Args{"kdialog", "--getsavefilename", dir + "/taken.orvelpreset",
                                "orvelpreset files (*.orvelpreset)"}));
  EXPECT_EQ(orveltest::ReadAll(temp.Root() / "taken.orvelpreset"), "old");
}

TEST(FileDialog, TheDefaultExtensionLooksAtTheFileNameOnly) {
  struct Case {
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"/d/my", "/d/my.orvelpreset"},
      {"/d/my.txt", "/d/my.txt.orvelpreset"},
      {"/d/my.orvelpreset", "/d/my.orvelpreset"},
      {"/d/my.orvelpreset.bak", "/d/my.orvelpreset.bak"},
      {"/d/my.ORVELPRESET", "/d/my.ORVELPRESET.orvelpreset"},
      {"/d/set.orvelpreset/my", "/d/set.orvelpreset/my.orvelpreset"},
      {"my", "my.orvelpreset"},
  };
  for (const Case& c : cases) EXPECT_EQ(iplug::WithDefaultExtension(c.path, "orvelpreset"), c.expected) << c.path;
  EXPECT_EQ(iplug::WithDefaultExtension("/d/my", ""), "/d/my");
}

}  // namespace
