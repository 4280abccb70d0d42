#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#include "FileContents.h"
#include "PluginFixture.h"
#include "UISettings.h"
#include "UIText.h"

namespace {

namespace fs = std::filesystem;
using orvelui::kLangCzech;
using orvelui::kLangEnglish;
using Language = orveltest::PluginFixture;

using orveltest::ReadAll;

TEST_F(Language, TheReaderTakesTheLastPieceWithTheKey) {
  const fs::path folder = temp.ConfigHome() / "OrvelNormalizer";
  const fs::path file = folder / "orvel_ui.ini";
  struct Case {
    const char* what;
    std::string content;  // "-" for no file
    orvelui::ELang before, after;
  };
  const Case cases[] = {
      {"no file keeps Czech", "-", kLangCzech, kLangCzech},
      {"no file keeps English", "-", kLangEnglish, kLangEnglish},
      {"lang=en", "lang=en\r\n", kLangCzech, kLangEnglish},
      {"lang=en without a line end", "lang=en", kLangCzech, kLangEnglish},
      {"lang=cs", "lang=cs\r\n", kLangEnglish, kLangCzech},
      {"lang=fr", "lang=fr\r\n", kLangEnglish, kLangCzech},
      {"the test for en is case-sensitive", "lang=EN\r\n", kLangEnglish, kLangCzech},
      {"the last line decides", "lang=en\r\nlang=cs\r\n", kLangEnglish, kLangCzech},
      {"the last line decides, LF only", "lang=cs\nlang=en\n", kLangCzech, kLangEnglish},
      {"en anywhere on the line", "lang=cs ; english is the default\r\n", kLangCzech, kLangEnglish},
      {"other lines around it", "# ui\r\n[main]\r\nlang=en\r\ntheme=dark\r\n", kLangCzech, kLangEnglish},
      {"without the key nothing changes", "theme=green\r\n", kLangEnglish, kLangEnglish},
      {"an empty file changes nothing", "", kLangEnglish, kLangEnglish},
      {"en within the first 127 bytes", "lang=cs" + std::string(118, 'x') + "en\r\n", kLangCzech, kLangEnglish},
      {"en split across pieces of 127 bytes", "lang=cs" + std::string(119, 'x') + "en\r\n", kLangEnglish, kLangCzech},
      {"a key split across pieces is not seen", std::string(123, 'x') + "lang=cs\r\n", kLangEnglish, kLangEnglish},
      {"a long line's later piece counts alone", std::string(127, 'x') + "lang=en\r\n", kLangCzech, kLangEnglish},
      {"text after a NUL byte is not seen", std::string("lang=cs\0en\r\n", 12), kLangEnglish, kLangCzech},
      {"a file over 64 KiB is not read", std::string(70000, '#') + "\nlang=en\r\n", kLangCzech, kLangCzech},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    if (c.content != "-") {
      fs::create_directories(folder);
      ASSERT_TRUE(orveltest::WriteAll(file, c.content));
    }
    orvelui::gLang.store(c.before);
    ReadUISettings();
    EXPECT_EQ(orvelui::gLang.load(), c.after);
  }
}

TEST_F(Language, SwitchingWritesExactlyNineBytesCreatingTheFolder) {
  const fs::path nested = temp.Root() / "deeper" / "config";
  temp.SetConfigHome(nested);  // TempHome restores it
  plug->SwitchLanguage(kLangEnglish);
  EXPECT_EQ(orvelui::gLang.load(), kLangEnglish);
  const fs::path folder = nested / "OrvelNormalizer";
  EXPECT_EQ(ReadAll(folder / "orvel_ui.ini"), "lang=en\r\n");
  EXPECT_EQ(fs::file_size(folder / "orvel_ui.ini"), 9u);

  plug->SwitchLanguage(kLangCzech);
  EXPECT_EQ(ReadAll(folder / "orvel_ui.ini"), "lang=cs\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

  const fs::path fallback = temp.ConfigFallback();
  if (fallback.empty()) GTEST_SKIP() << "without its variable the system names a settings folder outside the test's";
  temp.UnsetConfigHome();
  plug->SwitchLanguage(kLangEnglish);
  EXPECT_EQ(ReadAll(fallback / "OrvelNormalizer" / "orvel_ui.ini"), "lang=en\r\n");

  // A new instance picks the stored language up.
  orvelui::gLang.store(kLangCzech);
  ASSERT_NE(CreatePluginInstance(iplug::InstanceInfo{}), nullptr);
  EXPECT_EQ(orvelui::gLang.load(), kLangEnglish);
}

TEST_F(Language, AnUnwritableFolderStillSwitchesTheRunningProcess) {
  ASSERT_TRUE(orveltest::WriteAll(temp.ConfigHome() / "OrvelNormalizer", "a file where the folder should be"));
  plug->SwitchLanguage(kLangEnglish);
  EXPECT_EQ(orvelui::gLang.load(), kLangEnglish);
  EXPECT_STREQ(orvelui::UIStr(0), "TGT");
  ASSERT_NE(CreatePluginInstance(iplug::InstanceInfo{}), nullptr);  // reads nothing
  EXPECT_EQ(orvelui::gLang.load(), kLangEnglish);
}

TEST_F(Language, TextsFollowTheLanguageAndUnknownIdsGiveEmptyText) {
  orvelui::gLang.store(kLangEnglish);
  EXPECT_STREQ(orvelui::UIStr(0), "TGT");
  EXPECT_STREQ(orvelui::UIStr(58), "Details in the help (?)   -   click anywhere to close");
  orvelui::gLang.store(kLangCzech);
  EXPECT_STREQ(orvelui::UIStr(0), "CIL");
  EXPECT_STREQ(orvelui::UIStr(58), "Podrobnosti v napovede (?)   -   klik kamkoli zavre okno");
  orvelui::gLang.store(static_cast<orvelui::ELang>(7));  // anything but English reads Czech
  EXPECT_STREQ(orvelui::UIStr(1), "V CILI");
  for (int id : {-1, 60, 1000}) EXPECT_STREQ(orvelui::UIStr(id), "") << id;
}

TEST_F(Language, EveryTextIsPrintableAsciiAndTheBlankRunsAreKept) {
  for (int row = 0; row < 2; ++row) {
    for (int id = 0; id < orvelui::kNumUIStrings; ++id) {
      const std::string text = orvelui::kUIStrings[static_cast<std::size_t>(row)][static_cast<std::size_t>(id)];
      EXPECT_FALSE(text.empty()) << row << "/" << id;
      for (char ch : text) EXPECT_TRUE(ch >= 0x20 && ch <= 0x7e) << row << "/" << id << ": " << text;
    }
  }
  const auto& cs = orvelui::kUIStrings[0];
  const auto& en = orvelui::kUIStrings[1];
  EXPECT_STREQ(en[44], "Speech  (-19)");
  EXPECT_STREQ(cs[45], "Klub / DJ max  (-8)");
  EXPECT_STREQ(cs[46], "Na doraz  (-6)");
  EXPECT_STREQ(en[49], "LUFS normalisation  -  EBU R128 / IEC 61672");
  EXPECT_EQ(std::string(cs[55]).rfind("Pismo Roboto", 0), 0u);
  // The credits name what the product ships with and the VST 3 SDK's rights holder, in both
  // languages (the licences are in LICENSES.txt, which the about lines name).
  EXPECT_EQ(std::string(cs[54]).rfind("Postaveno s", 0), 0u);
  EXPECT_EQ(std::string(en[54]).rfind("Built with", 0), 0u);
  for (const char* part : {"framework", "NanoVG", "stb", "VST 3 SDK", "Steinberg", "RtAudio", "RtMidi", "GTK"}) {
    EXPECT_NE(std::string(cs[54]).find(part), std::string::npos) << part;
    EXPECT_NE(std::string(en[54]).find(part), std::string::npos) << part;
  }
  EXPECT_NE(std::string(en[55]).find("Apache License 2.0"), std::string::npos);
  EXPECT_NE(std::string(en[50]).find("GPL-3.0-or-later"), std::string::npos);
  EXPECT_NE(std::string(cs[50]).find("GPL-3.0-or-later"), std::string::npos);
}

}  // namespace
