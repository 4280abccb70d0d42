// The settings file alone: where it is, what Load and the two saves do with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "FileContents.h"
#include "IniDocument.h"
#include "SettingsFile.h"
#include "SettingsStore.h"
#include "TempHome.h"

namespace {

namespace fs = std::filesystem;

using orveltest::ReadAll;
using orveltest::WriteAll;

// Each test gets a fresh temporary home and a store that has not loaded yet; until Load runs, the
// store has no path, and Save fails (first test).
class SettingsStoreAlone : public ::testing::Test {
 protected:
  fs::path File() const { return home.ConfigHome() / "OrvelNormalizer" / "settings.ini"; }

  // Declared before store, so the home is built before the store and torn down after it.
  orveltest::TempHome home;
  SettingsStore store;
};

// With no file, Load keeps the caller's values, writes them into a folder it creates and counts
// that write as one save.
TEST_F(SettingsStoreAlone, LoadWithoutAFileKeepsTheRecordAndWritesItIntoANewFolder) {
  DeviceSettings settings;
  settings.mBufferSize = 256;
  settings.mMidiInputDevice = "Keys";
  EXPECT_FALSE(store.Save(settings));  // no path before Load
  EXPECT_TRUE(store.Path().empty());

  store.Load(settings);
  EXPECT_EQ(store.Path(), File());
  EXPECT_EQ(settings.mBufferSize, 256u);
  EXPECT_EQ(ReadDeviceSettings(IniDocument(ReadAll(File()))), settings);
  EXPECT_EQ(store.Saves(), 1u);
}

// The file names only sr, so every other field takes its absent-key default (buffer 256 becomes
// 512). The write-back adds the missing keys after the lines already there.
TEST_F(SettingsStoreAlone, LoadReadsTheFileAndWritesBackEveryKeyKeepingOtherLines) {
  fs::create_directories(File().parent_path());
  ASSERT_TRUE(WriteAll(File(), "; mine\r\n[audio]\r\nsr=48000\r\n"));
  DeviceSettings settings;
  settings.mBufferSize = 256;  // not in the file: its absent-key default replaces it
  store.Load(settings);
  EXPECT_EQ(settings.mSampleRate, 48000u);
  EXPECT_EQ(settings.mBufferSize, 512u);
  EXPECT_EQ(settings.mAudioInputDevice, "Built-in Input");
  const std::string text = ReadAll(File());
  // rfind with position 0 matches only at the start, so this checks that the comment and header
  // still open the file.
  EXPECT_EQ(text.rfind("; mine\r\n[audio]\r\n", 0), 0u) << text;
  EXPECT_EQ(ReadDeviceSettings(IniDocument(text)), settings);

  settings.mDriverType = kDriverLowLatency;
  EXPECT_TRUE(store.Save(settings));
  EXPECT_EQ(IniDocument(ReadAll(File())).Get("audio", "driver"), "1");
  EXPECT_EQ(store.Saves(), 2u);
}

// A folder in the file's place: Load names the path on stderr and keeps the record. Save refuses
// and counts nothing. Later a 300 KiB file is refused by Save but overwritten by SaveConfirmed.
TEST_F(SettingsStoreAlone, AFileThatCannotBeUsedIsKeptByTheProgramsSavesAndReplacedByTheConfirmedOne) {
  fs::create_directories(File());  // a folder where the file should be
  DeviceSettings settings;
  settings.mSampleRate = 96000;
  ::testing::internal::CaptureStderr();
  store.Load(settings);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(File().string()), std::string::npos);
  EXPECT_EQ(settings.mSampleRate, 96000u);
  EXPECT_FALSE(store.Save(settings));
  EXPECT_TRUE(fs::is_directory(File()));
  EXPECT_EQ(store.Saves(), 0u);

  fs::remove(File());
  ASSERT_TRUE(WriteAll(File(), std::string(300 * 1024, ';')));  // too large to read
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(store.Save(settings));
  EXPECT_TRUE(store.SaveConfirmed(settings));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadDeviceSettings(IniDocument(ReadAll(File()))), settings);
  EXPECT_EQ(store.Saves(), 1u);
}

// Windows always names a folder of its own: the known local application-data folder.
#ifndef _WIN32
TEST_F(SettingsStoreAlone, WithoutAConfigurationFolderNothingIsTouched) {
  ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("HOME", "relative/home", 1);
  DeviceSettings settings;
  settings.mBufferSize = 128;
  store.Load(settings);
  EXPECT_TRUE(store.Path().empty());
  EXPECT_EQ(settings.mBufferSize, 128u);
  EXPECT_FALSE(store.SaveConfirmed(settings));
  EXPECT_FALSE(fs::exists("relative"));
  EXPECT_EQ(store.Saves(), 0u);
}
#endif

}  // namespace
