// The settings file among POSIX files: FIFOs, permission bits, symbolic links, and the home
// folder that names no configuration folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "CharacterDevice.h"
#include "FakePreferencesView.h"
#include "FileContents.h"
#include "IniDocument.h"
#include "Occurrences.h"
#include "PreferencesModel.h"
#include "SettingsFile.h"
#include "SettingsFixture.h"

namespace {

namespace fs = std::filesystem;

using orveltest::kDefaultFile;
using orveltest::ReadAll;
using orveltest::Settings;
using orveltest::WriteAll;

TEST_F(Settings, WithoutAConfigurationFolderNothingIsReadOrWritten) {
  ::unsetenv("XDG_CONFIG_HOME");
  ::setenv("HOME", "relative/home", 1);
  host->Settings().mBufferSize = 256;
  EXPECT_TRUE(host->LoadSettings());
  EXPECT_TRUE(host->SettingsPath().empty());
  EXPECT_EQ(host->Settings().mBufferSize, 256u);  // the values in memory stay
  EXPECT_FALSE(host->SaveSettings());
  EXPECT_FALSE(std::filesystem::exists("relative"));
}

// Type, permission bits, inode, device numbers, size and time of a file's status.
std::string Describe(const struct stat& status) {
  std::ostringstream text;
  text << std::oct << status.st_mode << std::dec << ' ' << status.st_ino << ' ' << status.st_rdev << ' '
       << status.st_size << ' ' << status.st_mtim.tv_sec << '.' << status.st_mtim.tv_nsec << ' ';
  return text.str();
}

// The status and a hash of the bytes (or the link's text, and the status of what it leads to)
// of what is at the path: equal descriptions mean it was not touched.
std::string Describe(const fs::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return "nothing";
  std::ostringstream text;
  text << Describe(status);
  struct stat target {};
  if (S_ISLNK(status.st_mode))
    text << "-> " << fs::read_symlink(path).string() << " => "
         << (::stat(path.c_str(), &target) == 0 ? Describe(target) : "nothing");
  if (S_ISREG(status.st_mode)) text << "bytes " << std::hash<std::string>()(ReadAll(path));
  if (S_ISDIR(status.st_mode))
    for (const auto& entry : fs::directory_iterator(path)) text << entry.path().filename() << ' ';
  return text.str();
}

// What can stand at the settings path that the program cannot use as its settings.
struct UnusableFile {
  const char* what;
  void (*make)(const fs::path&);
  bool replacedByOk;  // false: nothing can be written there
};

// A folder beside the settings folder, for what a link leads to.
fs::path Elsewhere(const fs::path& settingsFile) {
  const fs::path folder = settingsFile.parent_path().parent_path() / "elsewhere";
  fs::create_directories(folder);
  return folder;
}

std::vector<UnusableFile> UnusableFiles() {
  std::vector<UnusableFile> files = {
      {"larger than 256 KiB",
       [](const fs::path& path) {
         std::string text = "[audio]\r\nbuffer=256\r\nsr=48000\r\n";
         while (text.size() < 300 * 1024) text += "; a long note that makes the file larger than it may be\r\n";
         ASSERT_TRUE(WriteAll(path, text));
       },
       true},
      {"a folder",
       [](const fs::path& path) {
         fs::create_directory(path);
         ASSERT_TRUE(WriteAll(path / "inside", "[audio]\r\nbuffer=256\r\n"));
       },
       false},
      {"a FIFO", [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, true},
      {"a link to itself", [](const fs::path& path) { fs::create_symlink(path.filename(), path); }, false},
      {"a link to a FIFO",
       [](const fs::path& path) {
         const fs::path fifo = Elsewhere(path) / "fifo";
         ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
         fs::create_symlink(fifo, path);
       },
       false},
      {"a link to a character device",
       [](const fs::path& path) {
         const fs::path device = orveltest::HarmlessCharacterDevice(Elsewhere(path));
         if (!device.empty()) fs::create_symlink(device, path);  // else nothing: the case is left out
       },
       false},
  };
  if (::geteuid() != 0) {  // the superuser reads any file
    files.push_back({"unreadable",
                     [](const fs::path& path) {
                       ASSERT_TRUE(WriteAll(path, "[audio]\r\nbuffer=256\r\n"));
                       ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
                     },
                     true});
  }
  return files;
}

TEST(KeptSettingsFile, AFileThatCannotBeUsedOutlivesEveryAutomaticSaveAndOnlyOkReplacesIt) {
  for (const UnusableFile& c : UnusableFiles()) {
    orveltest::HostFixture f;
    f.devices->Driver(kDriverSystemSound)->devices = {{0, orveltest::Device("Built-in", 2, 2, true)}};
    f.devices->midiIn->ports = {"Keys"};
    f.devices->midiOut->ports = {"Synth"};
    fs::create_directories(f.SettingsFile().parent_path());
    c.make(f.SettingsFile());
    if (!fs::exists(fs::symlink_status(f.SettingsFile()))) {
      std::cerr << c.what << " cannot be made here: that case is left out\n";
      continue;
    }
    const std::string before = Describe(f.SettingsFile());

    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(f.host->Initialize()) << c.what;  // reads nothing, saves at the start
    EXPECT_EQ(f.host->Settings(), DeviceSettings{}) << c.what;
    EXPECT_TRUE(f.host->ApplyAudioSettings()) << c.what;  // "Default Device" becomes "Built-in", saved
    EXPECT_EQ(f.host->Settings().mAudioOutputDevice, "Built-in") << c.what;
    f.host->Settings().mMidiInputDevice = "no input";  // what a missing key gives
    f.host->SelectMidiPort(StandaloneHost::kMidiInput, "no input");  // becomes "off", saved
    f.host->Settings().mMidiOutputDevice = "no output";
    {
      orveltest::FakePreferencesView view;
      PreferencesModel dialog(*f.host, view);
      view.Connect(dialog);
      dialog.Open();  // the stored port is selected again: "off", saved
      dialog.Cancel();
    }
    EXPECT_EQ(f.host->Settings().mMidiOutputDevice, "off") << c.what;
    const std::string report = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(Describe(f.SettingsFile()), before) << c.what;
    EXPECT_EQ(f.host->SettingsSaves(), 0u) << c.what;
    EXPECT_EQ(orveltest::Occurrences(report, f.SettingsFile().string()), 1) << c.what << '\n' << report;
    EXPECT_NE(report.find("default settings"), std::string::npos) << c.what << '\n' << report;

    // OK in Preferences: the user's own choice replaces it.
    ::testing::internal::CaptureStderr();
    const bool saved = f.host->SaveConfirmedSettings();
    const std::string okReport = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(saved, c.replacedByOk) << c.what;
    if (c.replacedByOk) {
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(f.SettingsFile()))) << c.what;
      if (::access(f.SettingsFile().c_str(), R_OK) == 0) {
        EXPECT_EQ(ReadDeviceSettings(IniDocument(ReadAll(f.SettingsFile()))), f.host->Settings()) << c.what;
      }
      EXPECT_TRUE(okReport.empty()) << c.what << '\n' << okReport;
    } else {
      EXPECT_EQ(Describe(f.SettingsFile()), before) << c.what;
      EXPECT_NE(okReport.find("could not be written"), std::string::npos) << c.what << '\n' << okReport;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(f.SettingsFile().parent_path()), {}), 1) << c.what;
  }
}

TEST(KeptSettingsFile, OkLeavesAFileItsOwnerCanReadAndWriteWhileTheProgramsOwnSavesKeepItsMode) {
  for (const mode_t mode : {0000, 0200, 0400, 0444, 0640}) {
    orveltest::HostFixture f;
    const fs::path file = f.SettingsFile();
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(WriteAll(file, "[audio]\r\nbuffer=256\r\n"));
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    const bool readable = ::access(file.c_str(), R_OK) == 0;  // the superuser reads any file
    const std::string before = Describe(file);
    struct stat status {};

    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(f.host->LoadSettings());
    if (!readable) {
      EXPECT_FALSE(f.host->SaveSettings()) << std::oct << mode;
    }
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(f.host->Settings().mBufferSize, readable ? 256u : 512u) << std::oct << mode;
    if (readable) {  // the start's own save
      ASSERT_EQ(::stat(file.c_str(), &status), 0);
      EXPECT_EQ(status.st_mode & 07777, mode) << std::oct << mode;
      EXPECT_EQ(IniDocument(ReadAll(file)).Get("midi", "outchan"), "0") << std::oct << mode;
    } else {
      EXPECT_EQ(Describe(file), before) << std::oct << mode;
    }

    f.host->Settings().mBufferSize = 1024;
    EXPECT_TRUE(f.host->SaveConfirmedSettings()) << std::oct << mode;  // OK in Preferences
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, mode | 0600) << std::oct << mode;
    f.MakeHost();  // the next start reads what was confirmed
    EXPECT_TRUE(f.host->LoadSettings());
    EXPECT_EQ(f.host->Settings().mBufferSize, 1024u) << std::oct << mode;
  }
}

TEST(KeptSettingsFile, AMissingFileOrALinkToAMissingFileIsCreatedWithoutAWord) {
  for (const bool link : {false, true}) {
    orveltest::HostFixture f;
    const fs::path target = f.home.Root() / "dotfiles" / "settings.ini";
    fs::create_directories(target.parent_path());
    fs::create_directories(f.SettingsFile().parent_path());
    if (link) fs::create_symlink("../../dotfiles/settings.ini", f.SettingsFile());
    ::testing::internal::CaptureStderr();
    f.host->LoadSettings();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(f.host->SettingsSaves(), 1u);
    EXPECT_EQ(ReadAll(f.SettingsFile()), kDefaultFile);
    EXPECT_EQ(fs::is_symlink(f.SettingsFile()), link);
    EXPECT_EQ(fs::exists(target), link);
  }
}

// Linux's sound libraries name devices in whatever bytes the system gives, which the program
// matches byte for byte: a stored name that is not UTF-8 is kept as it is.
TEST_F(Settings, ANameThatIsNotUtf8IsReadAndWrittenByteForByte) {
  const std::string latin1 = "alsa_output.Caf\xE9 \x80";
  const DeviceSettings loaded = LoadFrom("[audio]\r\noutdev=" + latin1 + "\r\n[midi]\r\nindev=" + latin1 + "\r\n");
  EXPECT_EQ(loaded.mAudioOutputDevice, latin1);
  EXPECT_EQ(loaded.mMidiInputDevice, latin1);
  EXPECT_EQ(IniDocument(ReadAll(SettingsFile())).Get("audio", "outdev"), latin1);
}

}  // namespace
