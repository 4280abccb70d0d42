#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "FileContents.h"
#include "FileDialogLinux.h"
#include "ScriptedProgramRunner.h"
#include "TempHome.h"

namespace {

namespace fs = std::filesystem;
using iplug::EFileAction;
using FileDialog = iplug::igraphics::FileDialogLinux;
using orveltest::Exited;
using Args = std::vector<std::string>;

const std::string kFilter = "--file-filter=orvelpreset files | *.orvelpreset";

// Opens the dialog, plays the runner's queued answers and returns what the completion got;
// nothing when it never ran.
std::optional<std::string> Prompt(orveltest::ScriptedProgramRunner& runner, const std::string& suggestion,
                                  const std::string& folder, EFileAction action) {
  FileDialog dialog(runner);
  std::optional<std::string> answer;
  const bool opened =
      dialog.Open(suggestion, folder, action, "orvelpreset", [&](const std::string& name) { answer = name; });
  EXPECT_EQ(dialog.IsOpen(), opened);
  runner.Play();
  EXPECT_FALSE(dialog.IsOpen());
  EXPECT_FALSE(runner.Running());
  return answer;
}

TEST(FileDialog, OpenRunsZenityWithTheStartFolderAndFilterAndReturnsTheChosenPath) {
  orveltest::ScriptedProgramRunner runner;
  runner.answers = {Exited(0, "/home/u/My Presets/a \"b\".orvelpreset\n")};
  EXPECT_EQ(Prompt(runner, "", "/home/u/My Presets", EFileAction::Open), "/home/u/My Presets/a \"b\".orvelpreset");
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
    testing::internal::CaptureStderr();
    const std::optional<std::string> fileName = Prompt(runner, "suggested", "/tmp", EFileAction::Open);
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
  EXPECT_EQ(Prompt(runner, "", "/p", EFileAction::Save), "/p/x.orvelpreset");
  ASSERT_EQ(runner.calls.size(), 2u);
  EXPECT_EQ(runner.calls[1], (Args{"kdialog", "--getsavefilename", "/p/", "orvelpreset files (*.orvelpreset)"}));

  orveltest::ScriptedProgramRunner none;
  none.missing = {"zenity", "kdialog"};
  testing::internal::CaptureStderr();
  const std::optional<std::string> fileName = Prompt(none, "keep?", "/p", EFileAction::Open);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(fileName, std::nullopt);  // no dialog: the completion never runs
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
  EXPECT_EQ(Prompt(fresh, "", dir, EFileAction::Save), dir + "/new.orvelpreset");
  ASSERT_EQ(fresh.calls.size(), 1u);
  EXPECT_EQ(fresh.calls[0], (Args{"zenity", "--file-selection", "--save", "--filename=" + dir + "/", kFilter}));

  // "taken" is free as typed, but the file written would be taken.orvelpreset: the question
  // names that file; "no" reopens the dialog at that name, "yes" on the second round.
  orveltest::ScriptedProgramRunner runner;
  runner.answers = {Exited(0, dir + "/taken\n"), Exited(1), Exited(0, dir + "/taken.orvelpreset\n"), Exited(0)};
  EXPECT_EQ(Prompt(runner, "", dir, EFileAction::Save), dir + "/taken.orvelpreset");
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
  EXPECT_EQ(Prompt(kde, "", dir, EFileAction::Save), "");
  ASSERT_EQ(kde.calls.size(), 4u);  // zenity (missing), dialog, question, dialog
  EXPECT_EQ(kde.calls[2], (Args{"kdialog", "--warningyesno",
                                "\"" + dir + "/taken.orvelpreset\" already exists.\nDo you want to replace it?"}));
  EXPECT_EQ(kde.calls[3], (Args{"kdialog", "--getsavefilename", dir + "/taken.orvelpreset",
                                "orvelpreset files (*.orvelpreset)"}));
  EXPECT_EQ(orveltest::ReadAll(temp.Root() / "taken.orvelpreset"), "old");
}

TEST(FileDialog, OpenReturnsAtOnceAndTakesOneDialogAtATime) {
  orveltest::ScriptedProgramRunner runner;
  FileDialog dialog(runner);
  std::vector<std::string> answers;
  ASSERT_TRUE(dialog.Open("", "/p", EFileAction::Open, "orvelpreset", [&](const std::string& name) {
    answers.push_back(name);
    // The dialog is closed when its completion runs: the next one may open from here.
    EXPECT_FALSE(dialog.IsOpen());
    if (answers.size() == 1) {
      EXPECT_TRUE(dialog.Open("", "/q", EFileAction::Open, "orvelpreset",
                              [&](const std::string& next) { answers.push_back(next); }));
    }
  }));
  EXPECT_TRUE(dialog.IsOpen());
  EXPECT_TRUE(runner.Running());
  EXPECT_TRUE(answers.empty());
  // A second request while the first is open is ignored: no program, no completion.
  EXPECT_FALSE(dialog.Open("", "/r", EFileAction::Save, "orvelpreset", [&](const std::string&) {
    ADD_FAILURE() << "an ignored request answered";
  }));
  EXPECT_EQ(runner.calls.size(), 1u);

  runner.End(Exited(0, "/p/a.orvelpreset\n"));
  EXPECT_EQ(answers, (std::vector<std::string>{"/p/a.orvelpreset"}));
  ASSERT_EQ(runner.calls.size(), 2u);
  EXPECT_EQ(runner.calls[1][2], "--filename=/q/");
  runner.End(Exited(1));
  EXPECT_EQ(answers, (std::vector<std::string>{"/p/a.orvelpreset", ""}));
  EXPECT_FALSE(dialog.IsOpen());
  EXPECT_EQ(runner.killed, 0);
}

TEST(FileDialog, ADialogDestroyedWhileOpenEndsItsProgramAndNeverAnswers) {
  const orveltest::TempHome temp;
  const std::string dir = temp.Root().string();
  ASSERT_TRUE(orveltest::WriteAll(temp.Root() / "taken.orvelpreset", "old"));
  // Closed during the selection, and during the question whether to replace a file.
  for (const int answered : {0, 1}) {
    SCOPED_TRACE(answered);
    orveltest::ScriptedProgramRunner runner;
    {
      FileDialog dialog(runner);
      ASSERT_TRUE(dialog.Open("", dir, EFileAction::Save, "orvelpreset",
                              [](const std::string&) { ADD_FAILURE() << "a closed dialog answered"; }));
      if (answered == 1) runner.End(Exited(0, dir + "/taken\n"));
      ASSERT_TRUE(runner.Running());
      EXPECT_EQ(runner.calls.back()[1], answered == 1 ? "--question" : "--file-selection");
    }
    EXPECT_FALSE(runner.Running());
    EXPECT_EQ(runner.killed, 1);
  }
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
