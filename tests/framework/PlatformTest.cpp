/*
 * Tests file helpers inside a temporary home. INIPath picks the settings folder from
 * XDG_CONFIG_HOME or HOME; ReadFileCapped reads only regular files within a size limit;
 * WriteFileAtomically replaces a whole file, keeps or widens its permission bits, follows symbolic
 * links to a final regular file and leaves no temporary file whether it succeeds or fails;
 * WriteNewFile creates only fresh files and leaves nothing after a short write; CreateFolders
 * makes nested folders. Each test owns a TempHome, whose Root is the folder the cases build in.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CharacterDevice.h"
#include "FileContents.h"
#include "FileIO.h"
#include "FileSizeLimit.h"
#include "Paths.h"
#include "TempHome.h"

namespace {

namespace fs = std::filesystem;

using orveltest::ReadAll;

// A fatal assertion in a helper returns only from the helper; the calling test goes on.
void WriteRaw(const fs::path& path, const std::string& bytes) { ASSERT_TRUE(orveltest::WriteAll(path, bytes)); }

// Counts every entry, folders and links included, so a leftover temporary file shows up as one
// more.
int FilesIn(const fs::path& folder) {
  return static_cast<int>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// XDG_CONFIG_HOME is used only when it is an absolute path; an empty or relative value falls back
// to HOME/.config, and without an absolute HOME the result is an empty path.
TEST(Platform, SettingsFolderFollowsXdgConfigHomeElseHome) {
  const orveltest::TempHome temp;
  struct Case {
    std::optional<std::string> xdg, home;
    std::string expected;
  };
  const Case cases[] = {
      {"/x/config", "/h", "/x/config/App"}, {std::nullopt, "/h", "/h/.config/App"},
      {"", "/h", "/h/.config/App"},         {"relative/config", "/h", "/h/.config/App"},
      {std::nullopt, std::nullopt, ""},     {std::nullopt, "relative", ""},
  };
  // Each case sets or unsets both variables, so nothing from the previous case carries over.
  for (const Case& c : cases) {
    if (c.xdg)
      ::setenv("XDG_CONFIG_HOME", c.xdg->c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    if (c.home)
      ::setenv("HOME", c.home->c_str(), 1);
    else
      ::unsetenv("HOME");
    EXPECT_EQ(iplug::INIPath("App").string(), c.expected)
        << c.xdg.value_or("(unset)") << " " << c.home.value_or("(unset)");
  }
}

// With a cap of 100, the 101-byte file is refused, yet a cap of 101 accepts it, so a file exactly
// at the cap is read. Embedded NUL and CR LF bytes come back unchanged, and on refusal the output
// string is left as it was.
TEST(Platform, CappedReadAcceptsOnlySmallEnoughRegularFiles) {
  const orveltest::TempHome temp;
  const fs::path dir = temp.Root();
  WriteRaw(dir / "small", std::string("ab\0c\r\n", 6));
  WriteRaw(dir / "big", std::string(101, 'x'));
  // A FIFO with no writer: the read must refuse it rather than block opening it.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);

  struct Case {
    fs::path path;
    bool ok;
    std::string content;
  };
  const Case cases[] = {
      {dir / "small", true, std::string("ab\0c\r\n", 6)},
      {dir / "big", false, ""},
      {dir / "missing", false, ""},
      {dir, false, ""},           // a folder
      {dir / "fifo", false, ""},  // must not wait for a writer
      {"/dev/zero", false, ""},   // endless device
  };
  for (const Case& c : cases) {
    std::string content = "untouched";
    EXPECT_EQ(iplug::ReadFileCapped(c.path, 100, content), c.ok) << c.path;
    EXPECT_EQ(content, c.ok ? c.content : "untouched") << c.path;
  }
  std::string exact;
  EXPECT_TRUE(iplug::ReadFileCapped(dir / "big", 101, exact));
  EXPECT_EQ(exact.size(), 101u);
}

// The second content is shorter than the first, so reading back exactly three bytes shows the old
// file was replaced and not overwritten in place; one entry in the folder shows no temporary file
// remains.
TEST(Platform, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporaryFile) {
  const orveltest::TempHome temp;
  const fs::path dir = temp.Root() / "out";
  fs::create_directory(dir);
  const fs::path file = dir / "settings.ini";

  ASSERT_TRUE(iplug::WriteFileAtomically(file, "first version, longer\r\n"));
  ASSERT_TRUE(iplug::WriteFileAtomically(file, std::string("b\0\n", 3)));
  EXPECT_EQ(ReadAll(file), std::string("b\0\n", 3));
  EXPECT_EQ(FilesIn(dir), 1);
  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  // Only the rwx bits are compared; the result is 0644.
  EXPECT_EQ(status.st_mode & 0777, 0644u);
}

// A missing parent folder fails. A folder standing where the file should go is neither replaced
// nor emptied, and no temporary file is left beside it.
TEST(Platform, AFailedAtomicWriteKeepsTheOldFileAndCleansUp) {
  const orveltest::TempHome temp;
  const fs::path dir = temp.Root() / "out";
  fs::create_directory(dir);
  EXPECT_FALSE(iplug::WriteFileAtomically(temp.Root() / "missing" / "a.ini", "x"));

  const fs::path occupied = dir / "folder.ini";  // a folder where the file should go
  fs::create_directory(occupied);
  WriteRaw(occupied / "inside", "keep");
  EXPECT_FALSE(iplug::WriteFileAtomically(occupied, "new"));
  EXPECT_TRUE(fs::is_directory(occupied));
  EXPECT_EQ(ReadAll(occupied / "inside"), "keep");
  EXPECT_EQ(FilesIn(dir), 1);
}

// Keeps the setuid, setgid and sticky bits too (mask 07777); gives 0 when stat fails.
mode_t PermissionBits(const fs::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// A before-value of 01000 marks that no file exists, and a new file gets 0644. kKept copies the
// old bits exactly, even 0000; kKeptOwnerReadWrite also adds owner read and write, so 0075 becomes
// 0675, 0444 becomes 0644 and 0200 becomes 0600.
TEST(Platform, AnAtomicWriteKeepsThePermissionBitsOfTheFileItReplacesAddingOwnerReadAndWriteWhenAsked) {
  const orveltest::TempHome temp;
  constexpr iplug::EReplacedMode kKept = iplug::EReplacedMode::kKept;
  constexpr iplug::EReplacedMode kOwnerReadWrite = iplug::EReplacedMode::kKeptOwnerReadWrite;
  struct Case {
    mode_t before;  // 01000: no file there
    iplug::EReplacedMode mode;
    mode_t after;
  };
  const Case cases[] = {
      {0444, kKept, 0444},           {0600, kKept, 0600},           {0640, kKept, 0640},
      {0755, kKept, 0755},           {0000, kKept, 0000},           {01000, kKept, 0644},
      {0000, kOwnerReadWrite, 0600}, {0200, kOwnerReadWrite, 0600}, {0444, kOwnerReadWrite, 0644},
      {0640, kOwnerReadWrite, 0640}, {0075, kOwnerReadWrite, 0675}, {01000, kOwnerReadWrite, 0644},
  };
  // Each case writes its own numbered file, so earlier modes cannot affect later ones.
  int number = 0;
  for (const Case& c : cases) {
    const fs::path file = temp.Root() / ("file " + std::to_string(++number));
    if (c.before != 01000) {
      WriteRaw(file, "old");
      ASSERT_EQ(::chmod(file.c_str(), c.before), 0);
    }
    ASSERT_TRUE(iplug::WriteFileAtomically(file, "new", c.mode)) << number;
    EXPECT_EQ(PermissionBits(file), c.after) << number;
    // Made readable before reading back, since some cases leave the file without owner read.
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    EXPECT_EQ(ReadAll(file), "new") << number;
  }
  // A FIFO at the path is not kept: it is replaced by a regular file with 0644.
  const fs::path fifo = temp.Root() / "fifo";  // not a regular file: replaced by a new one
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_TRUE(iplug::WriteFileAtomically(fifo, "new"));
  EXPECT_TRUE(fs::is_regular_file(fifo));
  EXPECT_EQ(PermissionBits(fifo), 0644u);
}

// Links may be absolute, relative, relative through a folder, chained, or dangling. The written
// bytes land in the final target, each link keeps its text, and a dangling link's missing target
// is created fresh with 0644.
TEST(Platform, AnAtomicWriteThroughSymbolicLinksReplacesTheFinalTargetAndKeepsEveryLink) {
  const orveltest::TempHome temp;
  const fs::path dir = temp.Root() / "config";
  const fs::path dotfiles = temp.Root() / "dotfiles";
  fs::create_directories(dotfiles / "deeper");
  const fs::path target = dotfiles / "settings.ini";
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // name in dir -> its text, the first is written
    fs::path target;                                         // the file that gets the bytes
    mode_t mode;                                             // its bits afterwards
  };
  const std::string absolute = target.string();
  const Case cases[] = {
      {"an absolute link", {{"a.ini", absolute}}, target, 0600},
      {"a relative link", {{"a.ini", "../dotfiles/settings.ini"}}, target, 0600},
      {"a relative link through a folder", {{"a.ini", "../dotfiles/deeper/../settings.ini"}}, target, 0600},
      {"a chain of links", {{"a.ini", "b.ini"}, {"b.ini", "../dotfiles/link.ini"}}, target, 0600},
      {"a dangling link", {{"a.ini", "../dotfiles/new.ini"}}, dotfiles / "new.ini", 0644},
  };
  // Resolved against its own folder, dotfiles, so the chain case runs a.ini, then b.ini, then
  // ../dotfiles/link.ini, then settings.ini.
  fs::create_symlink("settings.ini", dotfiles / "link.ini");  // relative to its own folder
  for (const Case& c : cases) {
    // Each case rebuilds the link folder and resets the target to "old" with 0600, so the mode
    // checked afterwards shows the bits were kept.
    fs::remove_all(dir);
    fs::create_directory(dir);
    fs::remove(dotfiles / "new.ini");
    WriteRaw(target, "old");
    ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
    for (const auto& [name, text] : c.links) fs::create_symlink(text, dir / name);

    ASSERT_TRUE(iplug::WriteFileAtomically(dir / c.links[0].first, "new")) << c.what;

    for (const auto& [name, text] : c.links) {
      ASSERT_TRUE(fs::is_symlink(dir / name)) << c.what;
      EXPECT_EQ(fs::read_symlink(dir / name), text) << c.what;
    }
    EXPECT_TRUE(fs::is_symlink(dotfiles / "link.ini")) << c.what;
    EXPECT_EQ(ReadAll(c.target), "new") << c.what;
    EXPECT_EQ(PermissionBits(c.target), c.mode) << c.what;
    EXPECT_EQ(FilesIn(dir), static_cast<int>(c.links.size())) << c.what;  // no temporary file left
    // Three entries: deeper, link.ini and settings.ini; the dangling case adds new.ini.
    EXPECT_EQ(FilesIn(dotfiles), c.target == target ? 3 : 4) << c.what;  // deeper, link.ini, the file(s)
  }
}

// A link to itself, a two-link cycle, a link into a missing folder and a chain of 41 links all
// fail, leaving every link and file as it was. Starting at x1, the chain is 39 links long and the
// write goes through.
TEST(Platform, AnAtomicWriteThroughALinkThatLeadsNowhereFailsAndChangesNothing) {
  const orveltest::TempHome temp;
  const fs::path dir = temp.Root() / "config";
  fs::create_directory(dir);
  fs::create_symlink("self.ini", dir / "self.ini");
  fs::create_symlink("b.ini", dir / "a.ini");
  fs::create_symlink("a.ini", dir / "b.ini");
  fs::create_symlink("../missing/settings.ini", dir / "lost.ini");  // the target's folder is missing
  fs::create_symlink("x0", dir / "long.ini");                        // 41 links in a row, then a file
  for (int i = 0; i < 40; ++i) fs::create_symlink("x" + std::to_string(i + 1), dir / ("x" + std::to_string(i)));
  WriteRaw(dir / "x40", "old");
  const int files = FilesIn(dir);
  for (const char* name : {"self.ini", "a.ini", "lost.ini", "long.ini"}) {
    EXPECT_FALSE(iplug::WriteFileAtomically(dir / name, "new")) << name;
    EXPECT_TRUE(fs::is_symlink(dir / name)) << name;
  }
  EXPECT_EQ(fs::read_symlink(dir / "a.ini"), "b.ini");
  EXPECT_EQ(ReadAll(dir / "x40"), "old");
  EXPECT_EQ(FilesIn(dir), files);
  // A failed write through lost.ini creates no folder for its target.
  EXPECT_FALSE(fs::exists(temp.Root() / "missing"));
  EXPECT_TRUE(iplug::WriteFileAtomically(dir / "x1", "new"));  // 39 links: still followed
  EXPECT_EQ(ReadAll(dir / "x40"), "new");
}

// Type, inode and device numbers of what the path finally leads to.
std::string Identity(const fs::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return "nothing";
  return std::to_string(status.st_mode) + " " + std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino) +
         " " + std::to_string(status.st_rdev);
}

// A link to a FIFO, to a link to a FIFO, to a folder or to a character device makes the write fail
// with either mode. The target keeps its identity, the link its text, and neither folder gains a
// temporary file.
TEST(Platform, AnAtomicWriteThroughALinkToAnythingButAFileFailsAndLeavesWhatItLeadsTo) {
  const orveltest::TempHome temp;
  const fs::path dir = temp.Root() / "config";
  const fs::path elsewhere = temp.Root() / "elsewhere";
  fs::create_directories(dir);
  fs::create_directories(elsewhere / "folder");
  WriteRaw(elsewhere / "folder" / "inside", "keep");
  ASSERT_EQ(::mkfifo((elsewhere / "fifo").c_str(), 0600), 0);
  fs::create_symlink("fifo", elsewhere / "fifo link");
  struct Case {
    const char* what;
    fs::path target;  // what the link leads to
  };
  std::vector<Case> cases = {
      {"a FIFO", elsewhere / "fifo"},
      {"a link to a FIFO", elsewhere / "fifo link"},
      {"a folder", elsewhere / "folder"},
  };
  // May yield an empty path; that case is then dropped with a note on stderr.
  const fs::path device = orveltest::HarmlessCharacterDevice(elsewhere);
  if (!device.empty())
    cases.push_back({"a character device", device});
  else
    std::cerr << "no character device to lead a link to: that case is left out\n";
  // Counted once after all fixtures exist; the loop only replaces the link in dir, so elsewhere
  // must keep this count each round.
  const int entries = orveltest::EntriesIn(elsewhere);
  for (const Case& c : cases) {
    const fs::path link = dir / "settings.ini";
    fs::remove(link);
    fs::create_symlink(c.target, link);
    const std::string before = Identity(c.target);
    for (const iplug::EReplacedMode mode : {iplug::EReplacedMode::kKept, iplug::EReplacedMode::kKeptOwnerReadWrite})
      EXPECT_FALSE(iplug::WriteFileAtomically(link, "new", mode)) << c.what;
    EXPECT_EQ(Identity(c.target), before) << c.what;
    ASSERT_TRUE(fs::is_symlink(link)) << c.what;
    EXPECT_EQ(fs::read_symlink(link), c.target) << c.what;
    EXPECT_EQ(orveltest::EntriesIn(dir), 1) << c.what;
    EXPECT_EQ(orveltest::EntriesIn(elsewhere), entries) << c.what;  // no temporary file beside the target
  }
  EXPECT_EQ(ReadAll(elsewhere / "folder" / "inside"), "keep");
  EXPECT_EQ(orveltest::EntriesIn(elsewhere / "folder"), 1);
}

// A 0555 folder blocks the write whether it is reached through a link or directly, and the old
// file survives. The test is skipped for the superuser, whom folder permissions do not stop.
TEST(Platform, AnAtomicWriteIntoAFolderThatCannotBeWrittenFailsAndKeepsTheFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind the superuser";
  const orveltest::TempHome temp;
  const fs::path locked = temp.Root() / "locked";
  fs::create_directory(locked);
  WriteRaw(locked / "settings.ini", "old");
  fs::create_symlink(locked / "settings.ini", temp.Root() / "link.ini");
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
  EXPECT_FALSE(iplug::WriteFileAtomically(temp.Root() / "link.ini", "new"));
  EXPECT_FALSE(iplug::WriteFileAtomically(locked / "settings.ini", "new"));
  ::chmod(locked.c_str(), 0755);
  EXPECT_EQ(ReadAll(locked / "settings.ini"), "old");
  EXPECT_EQ(FilesIn(locked), 1);
  EXPECT_TRUE(fs::is_symlink(temp.Root() / "link.ini"));
}

// WriteNewFile reports kWritten for a fresh path and kExists for an existing file. It also reports
// kExists for a dangling link, and the link's target is not created. A missing folder gives
// kFailed, and a write cut short by a 4-byte size limit gives kFailed and leaves no partial file.
TEST(Platform, ANewFileNeverReplacesAFileOrALinkAndAShortWriteLeavesNothing) {
  const orveltest::TempHome temp;
  const fs::path file = temp.Root() / "new.png";
  EXPECT_EQ(iplug::WriteNewFile(file, std::string("a\0b", 3)), iplug::ENewFile::kWritten);
  EXPECT_EQ(ReadAll(file), std::string("a\0b", 3));
  EXPECT_EQ(iplug::WriteNewFile(file, "other"), iplug::ENewFile::kExists);
  EXPECT_EQ(ReadAll(file), std::string("a\0b", 3));

  const fs::path target = temp.Root() / "target";
  const fs::path link = temp.Root() / "link.png";
  fs::create_symlink(target, link);  // dangling: creating through it would make target
  EXPECT_EQ(iplug::WriteNewFile(link, "x"), iplug::ENewFile::kExists);
  EXPECT_FALSE(fs::exists(target));

  EXPECT_EQ(iplug::WriteNewFile(temp.Root() / "missing" / "a.png", "x"), iplug::ENewFile::kFailed);

  const fs::path cut = temp.Root() / "cut.png";
  {
    const orveltest::ScopedFileSizeLimit full(4);  // a disk that fills up after 4 bytes
    ASSERT_TRUE(full.Active());
    EXPECT_EQ(iplug::WriteNewFile(cut, "0123456789"), iplug::ENewFile::kFailed);
  }
  // Checked after the block, once the size limit no longer applies.
  EXPECT_FALSE(fs::exists(cut));
}

// CreateFolders succeeds for a nested new path and for a folder that already exists; it fails when
// a regular file sits at the path or along it.
TEST(Platform, CreateFoldersMakesParentsAndReportsAFileInTheWay) {
  const orveltest::TempHome temp;
  EXPECT_TRUE(iplug::CreateFolders(temp.Root() / "a" / "b" / "c"));
  EXPECT_TRUE(fs::is_directory(temp.Root() / "a" / "b" / "c"));
  EXPECT_TRUE(iplug::CreateFolders(temp.Root() / "a"));
  WriteRaw(temp.Root() / "file", "x");
  EXPECT_FALSE(iplug::CreateFolders(temp.Root() / "file" / "sub"));
  EXPECT_FALSE(iplug::CreateFolders(temp.Root() / "file"));
}

}  // namespace
