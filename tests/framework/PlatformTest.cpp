#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>

#include "FileContents.h"
#include "FileIO.h"
#include "FileSizeLimit.h"
#include "Paths.h"
#include "TempHome.h"

namespace {

namespace fs = std::filesystem;

using orveltest::ReadAll;

void WriteRaw(const fs::path& path, const std::string& bytes) { ASSERT_TRUE(orveltest::WriteAll(path, bytes)); }

int FilesIn(const fs::path& folder) {
  return static_cast<int>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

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

TEST(Platform, CappedReadAcceptsOnlySmallEnoughRegularFiles) {
  const orveltest::TempHome temp;
  const fs::path dir = temp.Root();
  WriteRaw(dir / "small", std::string("ab\0c\r\n", 6));
  WriteRaw(dir / "big", std::string(101, 'x'));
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
  EXPECT_EQ(status.st_mode & 0777, 0644u);
}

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
  EXPECT_FALSE(fs::exists(cut));
}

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
