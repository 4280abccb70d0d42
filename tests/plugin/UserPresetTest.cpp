#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "FileContents.h"
#include "PathText.h"
#include "PluginFixture.h"
#include "ScopedLocale.h"
#include "SpecialFiles.h"
#include "UserPresetFile.h"

namespace {

namespace fs = std::filesystem;
using orveltest::ReadAll;
using orveltest::UIEvent;

const std::string kDefaultPresetFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "\r\n"
    "<Parameters>\r\n"
    "  <PARAM id=\"targetLufs\" value=\"-14.0000\"/>\r\n"
    "  <PARAM id=\"releaseMs\" value=\"300.0000\"/>\r\n"
    "  <PARAM id=\"attackMs\" value=\"80.0000\"/>\r\n"
    "  <PARAM id=\"customMs\" value=\"1000.0000\"/>\r\n"
    "  <PARAM id=\"ceiling\" value=\"-0.3000\"/>\r\n"
    "  <PARAM id=\"inputGain\" value=\"0.0000\"/>\r\n"
    "  <PARAM id=\"normalize\" value=\"1.0000\"/>\r\n"
    "  <PARAM id=\"mode\" value=\"2.0000\"/>\r\n"
    "  <PARAM id=\"compOn\" value=\"0.0000\"/>\r\n"
    "  <PARAM id=\"compThresh\" value=\"-20.0000\"/>\r\n"
    "  <PARAM id=\"compRatio\" value=\"3.0000\"/>\r\n"
    "  <PARAM id=\"compAttack\" value=\"10.0000\"/>\r\n"
    "  <PARAM id=\"compRelease\" value=\"150.0000\"/>\r\n"
    "  <PARAM id=\"outputVol\" value=\"1.0000\"/>\r\n"
    "</Parameters>\r\n";

int FilesIn(const fs::path& folder) {
  return static_cast<int>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class UserPresets : public orveltest::PluginFixture {
 protected:
  UserPresets() {
    fs::create_directories(Dir());
    OpenEditor();
  }
  fs::path Dir() const { return temp.Root() / "files"; }
  fs::path PresetFolder() const { return temp.Home() / "Documents" / "Orvel Dedadoridora Presets"; }
  // The save or load entry, answered with the path (empty: cancelled).
  void Save(const fs::path& answer) {
    plug->SaveUserPreset();
    EXPECT_TRUE(ui.AnswerPrompt(answer.string()));
  }
  void Load(const fs::path& answer) {
    plug->LoadUserPreset();
    EXPECT_TRUE(ui.AnswerPrompt(answer.string()));
  }
  double Default(int paramIdx) const {
    const iplug::IParam* param = plug->GetParam(paramIdx);
    return param ? param->GetDefault() : 0.0;
  }
  void ResetParams() {
    for (int i = 0; i < kNumParams; ++i) Preset(i, Default(i));
  }
};

TEST_F(UserPresets, SavingTheDefaultsWritesTheExactFileIntoTheChosenPath) {
  Save(Dir() / "default");
  EXPECT_EQ(ReadAll(Dir() / "default.orvelpreset"), kDefaultPresetFile);
  EXPECT_EQ(FilesIn(Dir()), 1);

  ASSERT_EQ(ui.prompts.size(), 1u);
  EXPECT_EQ(ui.prompts[0].fileName, "");
  EXPECT_EQ(ui.prompts[0].startFolder, PresetFolder().string());
  EXPECT_EQ(ui.prompts[0].action, iplug::EFileAction::Save);
  EXPECT_EQ(ui.prompts[0].ext, "orvelpreset");
  EXPECT_TRUE(fs::is_directory(PresetFolder()));  // created for the dialog

  Save("");  // cancelled
  EXPECT_EQ(FilesIn(Dir()), 1);
  EXPECT_EQ(FilesIn(PresetFolder()), 0);
}

TEST_F(UserPresets, TheWriterAppendsTheExtensionUnlessTheFileNameHoldsIt) {
  fs::create_directories(Dir() / "set.orvelpreset");
  struct Case {
    const char* chosen;
    const char* written;
  };
  const Case cases[] = {
      {"my.orvelpreset.bak", "my.orvelpreset.bak"},
      {"my.txt", "my.txt.orvelpreset"},
      {"my.ORVELPRESET", "my.ORVELPRESET.orvelpreset"},
      {"set.orvelpreset/my", "set.orvelpreset/my.orvelpreset"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(plug->WriteUserPresetFile((Dir() / c.chosen).string())) << c.chosen;
    EXPECT_EQ(ReadAll(Dir() / c.written), kDefaultPresetFile) << c.chosen;
  }
  EXPECT_FALSE(plug->WriteUserPresetFile(""));
}

TEST_F(UserPresets, ANameBeyondAsciiIsWrittenAndReadUnderThatName) {
  const std::string name = "Ji\xc5\x99\xc3\xad \xc4\x8c" "ern\xc3\xbd";  // UTF-8, as the dialog answers
  const std::string chosen = iplug::PathToUtf8(Dir() / iplug::PathFromUtf8(name));
  plug->SaveUserPreset();
  EXPECT_TRUE(ui.AnswerPrompt(chosen));
  EXPECT_EQ(ReadAll(Dir() / iplug::PathFromUtf8(name + ".orvelpreset")), kDefaultPresetFile);
  EXPECT_EQ(FilesIn(Dir()), 1);

  Preset(kParamTargetLufs, -20.0);
  plug->LoadUserPreset();
  EXPECT_TRUE(ui.AnswerPrompt(chosen + ".orvelpreset"));
  EXPECT_DOUBLE_EQ(Value(kParamTargetLufs), -14.0);
}

TEST_F(UserPresets, AFailedSaveKeepsTheOldFileAndReportsNoSuccess) {
  const fs::path file = Dir() / "kept.orvelpreset";
  ASSERT_TRUE(orveltest::WriteAll(file, "old preset"));
  bool written = false;
  {
    const orveltest::ScopedFailingWrites failing(file);
    ASSERT_TRUE(failing.Active());
    written = plug->WriteUserPresetFile(file.string());
    Save(file);
  }

  EXPECT_FALSE(written);
  EXPECT_EQ(ReadAll(file), "old preset");
  EXPECT_EQ(FilesIn(Dir()), 1);  // no temporary file left behind
}

TEST_F(UserPresets, NonDefaultValuesSurviveARoundTripUnderADecimalCommaLocale) {
  const orveltest::ScopedLocale czech(orveltest::kCommaLocale);
  if (!czech.Active())
    GTEST_SKIP() << "locale " << orveltest::kCommaLocale << " is not installed (scripts/install-deps.sh generates it)";
  const std::map<int, double> values = {
      {kParamTargetLufs, -23.5}, {kParamReleaseMs, 1234.0}, {kParamAttackMs, 56.0},   {kParamCustomMs, 4321.0},
      {kParamCeiling, -1.7},     {kParamInputGain, -0.3},   {kParamNormalize, 0.0},   {kParamMode, kModeIntegratedC},
      {kParamCompOn, 1.0},       {kParamCompThresh, -12.5}, {kParamCompRatio, 4.5},   {kParamCompAttack, 2.5},
      {kParamCompRelease, 333.0}, {kParamOutputVol, 0.25},
  };
  for (const auto& [param, value] : values) Preset(param, value);
  Save(Dir() / "round");
  const std::string text = ReadAll(Dir() / "round.orvelpreset");
  EXPECT_NE(text.find("<PARAM id=\"inputGain\" value=\"-0.3000\"/>\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("<PARAM id=\"compRatio\" value=\"4.5000\"/>\r\n"), std::string::npos) << text;

  orveltest::UILog otherUi;
  auto other = CreatePluginInstance(iplug::InstanceInfo{});
  other->mMakeGraphicsFunc = orveltest::MakeRecordingGraphicsFunc(otherUi, *other);
  ASSERT_NE(other->OpenWindow({}), nullptr);
  other->LoadUserPreset();
  EXPECT_TRUE(otherUi.AnswerPrompt((Dir() / "round.orvelpreset").string()));
  // Every value arrives, the mode without its links (window and speeds as saved).
  for (const auto& [param, value] : values) EXPECT_NEAR(other->GetParam(param)->Value(), value, 1e-9) << param;
}

TEST_F(UserPresets, TheReaderAppliesEachWellFormedPieceOfALineWithoutLinks) {
  struct Case {
    const char* what;
    std::string content;
    int count;
    std::map<int, double> changes;  // everything else keeps its default
  };
  const std::string a63(63, 'a');
  const std::string a64(64, 'a');
  const Case cases[] = {
      {"value before id", "  <PARAM value=\"-20.5\" id=\"targetLufs\"/>\r\n", 1, {{kParamTargetLufs, -20.5}}},
      {"an unknown id counts but changes nothing", "<PARAM id=\"loudness\" value=\"-3\"/>\r\n", 1, {}},
      {"an id of 63 characters is read", "<PARAM id=\"" + a63 + "\" value=\"1\"/>\r\n", 1, {}},
      {"an id of 64 characters is skipped", "<PARAM id=\"" + a64 + "\" value=\"1\"/>\r\n", 0, {}},
      {"a value text of 64 characters is skipped",
       "<PARAM id=\"ceiling\" value=\"-1" + std::string(62, '0') + "\"/>\r\n", 0, {}},
      {"values that are not finite numbers are skipped",
       "<PARAM id=\"ceiling\" value=\"nan\"/>\r\n<PARAM id=\"targetLufs\" value=\"-inf\"/>\r\n"
       "<PARAM id=\"compRatio\" value=\"1e999\"/>\r\n<PARAM id=\"compThresh\" value=\"-NAN(0x1)\"/>\r\n"
       "<PARAM id=\"inputGain\" value=\"-3\"/>\r\n",
       1, {{kParamInputGain, -3.0}}},
      {"letters count as 0, clamped", "<PARAM id=\"compRatio\" value=\"abc\"/>\n<PARAM id=\"ceiling\" value=\"x\"/>\n",
       2, {{kParamCompRatio, 1.0}, {kParamCeiling, 0.0}}},
      {"out of range is clamped", "<PARAM id=\"ceiling\" value=\"99\"/>\r\n", 1, {{kParamCeiling, 0.0}}},
      {"numbers as strtod reads them: one sign, an exponent only with its digits, underflow as 0",
       "<PARAM id=\"compAttack\" value=\"0x8p+-10\"/>\r\n"
       "<PARAM id=\"compRelease\" value=\" 0x64p+-1000000000000000000000001\"/>\r\n"
       "<PARAM id=\"targetLufs\" value=\"+-5\"/>\r\n<PARAM id=\"inputGain\" value=\"12e+-3\"/>\r\n"
       "<PARAM id=\"compThresh\" value=\"-1e-400\"/>\r\n",
       5, {{kParamCompAttack, 8.0}, {kParamCompRelease, 100.0}, {kParamTargetLufs, 0.0}, {kParamInputGain, 12.0},
           {kParamCompThresh, 0.0}}},
      {"two elements on one line: only the first id and value",
       "<PARAM id=\"compThresh\" value=\"-30\"/><PARAM id=\"compRatio\" value=\"6\"/>\r\n", 1,
       {{kParamCompThresh, -30.0}}},
      {"a missing closing quote on the id", "<PARAM id=\"compThresh value=\"-30\"/>\r\n", 1, {}},
      {"a missing closing quote on the value", "<PARAM id=\"compThresh\" value=\"-30/>\r\n", 0, {}},
      {"no opening quote", "<PARAM id=compThresh value=-30/>\r\n", 0, {}},
      {"no PARAM", "<PARAMETER id=\"compThresh\" value=\"-30\"/>\r\n<param id=\"compRatio\" value=\"6\"/>\r\n", 1,
       {{kParamCompThresh, -30.0}}},
      {"a line longer than a piece loses what is split off",
       "<PARAM id=\"targetLufs\" " + std::string(2000, ' ') + "value=\"-9\"/>\r\n", 0, {}},
      {"an element beyond the first 1023 bytes of a line counts alone",
       std::string(1500, 'x') + "<PARAM id=\"targetLufs\" value=\"-9\"/>\r\n", 1, {{kParamTargetLufs, -9.0}}},
      {"an element whose value ends at byte 1023 is read",
       std::string(990, 'x') + "<PARAM id=\"targetLufs\" value=\"-9\"/>\r\n", 1, {{kParamTargetLufs, -9.0}}},
      {"one byte later it is split off and lost",
       std::string(991, 'x') + "<PARAM id=\"targetLufs\" value=\"-9\"/>\r\n", 0, {}},
      {"LF line ends and no final line end",
       "<PARAM id=\"compOn\" value=\"1\"/>\n<PARAM id=\"outputVol\" value=\"0.5\"/>", 2,
       {{kParamCompOn, 1.0}, {kParamOutputVol, 0.5}}},
      {"a duplicate id: the later value wins",
       "<PARAM id=\"targetLufs\" value=\"-10\"/>\r\n<PARAM id=\"targetLufs\" value=\"-12\"/>\r\n", 2,
       {{kParamTargetLufs, -12.0}}},
      {"mode and window without links",
       "<PARAM id=\"mode\" value=\"6\"/>\r\n<PARAM id=\"customMs\" value=\"400\"/>\r\n", 2,
       {{kParamMode, kModeIntegratedC}, {kParamCustomMs, 400.0}}},
      {"text after a NUL byte is not seen", std::string("x\0<PARAM id=\"compOn\" value=\"1\"/>\r\n", 34), 0, {}},
      {"no parameter lines", "<?xml version=\"1.0\"?>\r\n<Parameters>\r\n</Parameters>\r\n", 0, {}},
  };
  const fs::path file = Dir() / "case.orvelpreset";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(orveltest::WriteAll(file, c.content));
    auto counter = CreatePluginInstance(iplug::InstanceInfo{});
    EXPECT_EQ(ReadUserPresetFile(file.string().c_str(), *counter), c.count);

    ResetParams();
    ui.events.clear();
    Load(file);
    for (int i = 0; i < kNumParams; ++i) {
      const auto change = c.changes.find(i);
      const double expected = change != c.changes.end() ? change->second : Default(i);
      EXPECT_NEAR(Value(i), expected, 1e-9) << "parameter " << i;
    }
    // Any parameter line updates and redraws the controls once.
    EXPECT_EQ(ui.Count(UIEvent::kValue), c.count > 0 ? kNumParams : 0);
    EXPECT_EQ(ui.Count(UIEvent::kDirty), c.count > 0 ? 1 : 0);
  }
}

TEST_F(UserPresets, FilesThatCannotBeReadApplyNothing) {
  const orveltest::ScopedPipe fifo(Dir() / "fifo");
  ASSERT_TRUE(fifo.Made());
  ASSERT_TRUE(orveltest::WriteAll(Dir() / "big.orvelpreset",
                                  std::string(1024 * 1024, '\n') + "<PARAM id=\"targetLufs\" value=\"-9\"/>\r\n"));
  const fs::path unreadable[] = {Dir() / "missing.orvelpreset", fifo.Path(), orveltest::EndlessDevice(), Dir(),
                                 Dir() / "big.orvelpreset"};
  EXPECT_EQ(ReadUserPresetFile(nullptr, *plug), -1);
  for (const fs::path& path : unreadable) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ReadUserPresetFile(path.string().c_str(), *plug), -1);
    ui.events.clear();
    host.events.clear();
    Load(path);
    EXPECT_TRUE(ui.events.empty());
    EXPECT_TRUE(host.events.empty());
  }
  EXPECT_DOUBLE_EQ(Value(kParamTargetLufs), -14.0);

  ASSERT_TRUE(orveltest::WriteAll(Dir() / "big.orvelpreset",
                                  std::string(1024 * 1024 - 40, '\n') + "<PARAM id=\"targetLufs\" value=\"-9\"/>\r\n"));
  EXPECT_EQ(ReadUserPresetFile((Dir() / "big.orvelpreset").string().c_str(), *plug), 1);  // 1 MiB exactly is read
}

TEST_F(UserPresets, LoadingStartsInThePresetFolderWithoutCreatingItAndCancelChangesNothing) {
  Load("");  // cancelled
  ASSERT_EQ(ui.prompts.size(), 1u);
  EXPECT_EQ(ui.prompts[0].startFolder, PresetFolder().string());
  EXPECT_EQ(ui.prompts[0].action, iplug::EFileAction::Open);
  EXPECT_EQ(ui.prompts[0].ext, "orvelpreset");
  EXPECT_FALSE(fs::exists(PresetFolder()));
  EXPECT_TRUE(ui.events.empty());
  EXPECT_TRUE(host.events.empty());
}

}  // namespace
