// "settings.ini" across a start and a quit of the program as a user meets it
// (ProgramFixture.h).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "FileContents.h"
#include "IniDocument.h"
#include "Occurrences.h"
#include "ProgramFixture.h"

namespace {

namespace fs = std::filesystem;

using orveltest::kExitGuardMs;
using orveltest::ReadAll;
using orveltest::WriteAll;

// Adds the settings file's path and a start-and-quit helper to ProgramFixture.
class ProgramSettings : public orveltest::ProgramFixture {
 protected:
  fs::path Settings() const { return home.ConfigHome() / "OrvelNormalizer" / "settings.ini"; }

  // Starts the program without audio or MIDI, waits for its window and quits from the menu.
  void StartAndQuit() {
    // An ASSERT in a void helper only returns from the helper, so a test calling this goes on
    // after a failed start.
    auto program = Start({"--no-io"});
    const ::Window window = MainWindow();
    ASSERT_NE(window, 0u) << Log();
    QuitFromTheMenu(window);
    EXPECT_EQ(program->Wait(kExitGuardMs), 0) << Log();
  }
};

// Masks st_mode to the permission, setuid, setgid and sticky bits; it returns 0 when stat fails,
// so a missing file never matches an expected mode.
mode_t PermissionBits(const fs::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST_F(ProgramSettings, AFileTheProgramCannotUseOutlivesAStartAndAQuitByteForByte) {
  fs::create_directories(Settings().parent_path());
  // Lines of 56 bytes are added until the file passes 300 KiB, about 5,500 of them.
  std::string large = "[audio]\r\nbuffer=256\r\nsr=48000\r\n";
  while (large.size() < 300 * 1024) large += "; written by another tool, far too long to be settings\r\n";
  ASSERT_TRUE(WriteAll(Settings(), large));
  struct stat before {};
  ASSERT_EQ(::stat(Settings().c_str(), &before), 0);

  StartAndQuit();

  struct stat after {};
  ASSERT_EQ(::stat(Settings().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);  // not even replaced by a copy
  EXPECT_TRUE(ReadAll(Settings()) == large) << "the file changed";
  // The log must name the file's path exactly once.
  EXPECT_EQ(orveltest::Occurrences(Log(), Settings().string()), 1) << Log();
  // One entry in the folder means no temporary or backup file is left beside the settings file.
  EXPECT_EQ(std::distance(fs::directory_iterator(Settings().parent_path()), {}), 1);

  fs::remove(Settings());  // a folder in its place
  fs::create_directory(Settings());
  // A file inside the folder, whose bytes must survive too.
  ASSERT_TRUE(WriteAll(Settings() / "settings.ini", "[audio]\r\nbuffer=256\r\n"));
  StartAndQuit();
  EXPECT_TRUE(fs::is_directory(Settings()));
  EXPECT_EQ(ReadAll(Settings() / "settings.ini"), "[audio]\r\nbuffer=256\r\n");
}

TEST_F(ProgramSettings, ALinkedFileStaysALinkAndAFileKeepsItsPermissionBits) {
  struct Case {
    const char* what;
    const char* link;  // settings.ini is a link with this text; none: a file
    mode_t mode;
  };
  const Case cases[] = {
      {"a relative link", "../../dotfiles/orvel/settings.ini", 0600},
      {"a read-only file", nullptr, 0444},
      {"a private file", nullptr, 0600},
  };
  const fs::path dotfiles = home.Root() / "dotfiles" / "orvel";
  fs::create_directories(dotfiles);
  fs::create_directories(Settings().parent_path());
  for (const Case& c : cases) {
    // Removes the link itself or the file from the previous case, never the link's target.
    fs::remove(Settings());
    const fs::path file = c.link ? dotfiles / "settings.ini" : Settings();
    ASSERT_TRUE(WriteAll(file, "; mine\r\n[audio]\r\nbuffer=256\r\n")) << c.what;
    // The mode is set after writing, so the 0444 case can still be filled first.
    ASSERT_EQ(::chmod(file.c_str(), c.mode), 0) << c.what;
    if (c.link) fs::create_symlink(c.link, Settings());

    StartAndQuit();

    EXPECT_EQ(fs::is_symlink(Settings()), c.link != nullptr) << c.what;
    std::error_code noLink;
    // With an error_code, read_symlink returns an empty path for a plain file, so the file cases
    // expect empty text.
    EXPECT_EQ(fs::read_symlink(Settings(), noLink).string(), c.link ? c.link : "") << c.what;
    const std::string written = ReadAll(file);
    EXPECT_EQ(written.rfind("; mine\r\n[audio]\r\n", 0), 0u) << c.what << '\n' << written;
    EXPECT_EQ(IniDocument(written).Get("audio", "buffer"), "256") << c.what;
    EXPECT_EQ(IniDocument(written).Get("midi", "outchan"), "0") << c.what;  // every key written at the start
    EXPECT_EQ(PermissionBits(file), c.mode) << c.what << ": " << std::oct << PermissionBits(file);
    // In the file cases both folders are the same; in the link case the target's folder and the
    // link's folder must each hold just one entry.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), {}), 1) << c.what;  // no temporary file
    EXPECT_EQ(std::distance(fs::directory_iterator(Settings().parent_path()), {}), 1) << c.what;
  }
}

}  // namespace
