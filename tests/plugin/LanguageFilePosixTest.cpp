// The language file among POSIX permission bits.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "FileContents.h"
#include "PluginFixture.h"
#include "UISettings.h"
#include "UIText.h"

namespace {

namespace fs = std::filesystem;
using Language = orveltest::PluginFixture;

TEST_F(Language, ASwitchLeavesAFileItsOwnerCanReadBackWhateverModeItHad) {
  const fs::path file = temp.ConfigHome() / "OrvelNormalizer" / "orvel_ui.ini";
  fs::create_directories(file.parent_path());
  for (const mode_t mode : {0000, 0200, 0444, 0640}) {
    ASSERT_TRUE(orveltest::WriteAll(file, "lang=cs\r\n"));
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    plug->SwitchLanguage(orvelui::kLangEnglish);
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, mode | 0600) << std::oct << mode;
    orvelui::gLang.store(orvelui::kLangCzech);
    ReadUISettings();
    EXPECT_EQ(orvelui::gLang.load(), orvelui::kLangEnglish) << std::oct << mode;
  }
}

}  // namespace
