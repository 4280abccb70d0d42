// Files and folders in their Windows forms: the user's folders from the environment, reads
// of disk files only, atomic writes that keep a file's attributes and links, new files that
// never replace anything.
#include <windows.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "FileContents.h"
#include "FileIO.h"
#include "Paths.h"
#include "SpecialFiles.h"
#include "TempHome.h"

namespace {

namespace fs = std::filesystem;

using orveltest::EntriesIn;
using orveltest::MakeFileLink;
using orveltest::ReadAll;
using orveltest::WriteAll;

// GetFileAttributesW returns INVALID_FILE_ATTRIBUTES, with every bit set, for a path it cannot
// query, so a masked comparison fails and does not pass by chance.
DWORD Attributes(const fs::path& path) { return ::GetFileAttributesW(path.c_str()); }

// A CRT entry with nothing after '=' removes the variable, so the empty USERPROFILE below unsets
// it rather than making it empty.
void SetVariable(const wchar_t* name, const wchar_t* value) { ::_wputenv((std::wstring(name) + L"=" + value).c_str()); }


TEST(PlatformWin, TheUsersFoldersComeFromLocalAppDataAndTheProfile) {
  const orveltest::TempHome temp;
  SetVariable(L"LOCALAPPDATA", L"D:\\Data\\Local");
  SetVariable(L"USERPROFILE", L"D:\\Users\\Jan");
  // The settings folder is the app name placed under LOCALAPPDATA.
  EXPECT_EQ(iplug::INIPath("App"), fs::path(L"D:\\Data\\Local\\App"));
  EXPECT_EQ(iplug::UserHomePath(), fs::path(L"D:\\Users\\Jan"));

  // Relative or empty values are not folders: the system's own folders stand in.
  SetVariable(L"LOCALAPPDATA", L"relative\\local");
  SetVariable(L"USERPROFILE", L"");
  const fs::path settings = iplug::INIPath("App");
  const fs::path home = iplug::UserHomePath();
  // The fallback depends on the machine, so only absoluteness and the last name are pinned.
  EXPECT_TRUE(settings.is_absolute()) << settings;
  EXPECT_EQ(settings.filename(), "App");
  EXPECT_NE(settings, fs::path(L"relative\\local\\App"));
  EXPECT_TRUE(home.is_absolute()) << home;
}

TEST(PlatformWin, CappedReadAcceptsOnlySmallEnoughDiskFiles) {
  const orveltest::TempHome temp;
  const fs::path dir = temp.Root();
  // The NUL and CR LF bytes show whether the read is binary and whole: all 6 bytes must come back.
  ASSERT_TRUE(WriteAll(dir / "small", std::string("ab\0c\r\n", 6)));
  // 101 bytes against a cap of 100: one byte over.
  ASSERT_TRUE(WriteAll(dir / "big", std::string(101, 'x')));
  const orveltest::ScopedPipe pipe(dir / "pipe");
  ASSERT_TRUE(pipe.Made());
  struct Case {
    fs::path path;
    bool ok;
  };
  // Only the small regular file passes. The others are too big, missing, a folder, a pipe, or the
  // NUL device in both spellings.
  const Case cases[] = {
      {dir / "small", true}, {dir / "big", false}, {dir / "missing", false}, {dir, false},
      {pipe.Path(), false},  // must not wait for a writer
      {"NUL", false},        {"\\\\.\\NUL", false},
  };
  for (const Case& c : cases) {
    // The sentinel shows that a refused read leaves the output string as it was.
    std::string content = "untouched";
    EXPECT_EQ(iplug::ReadFileCapped(c.path, 100, content), c.ok) << c.path;
    EXPECT_EQ(content, c.ok ? std::string("ab\0c\r\n", 6) : "untouched") << c.path;
  }
  std::string exact;
  // The cap is inclusive: 101 bytes with a cap of 101 is accepted.
  EXPECT_TRUE(iplug::ReadFileCapped(dir / "big", 101, exact));
  EXPECT_EQ(exact.size(), 101u);
}

TEST(PlatformWin, AnAtomicWriteKeepsTheAttributesOfTheFileItReplaces) {
  const orveltest::TempHome temp;
  // Only these three bits are compared, since others, such as the archive bit, can change with any
  // write.
  constexpr DWORD kChecked = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM;
  // Read-only is among the combinations, so the replace must succeed over a file that refuses
  // plain writes.
  const DWORD kinds[] = {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN,
                         FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN};
  for (const DWORD kept : kinds) {
    // Each combination gets its own folder, so EntriesIn counts only this round's file.
    const fs::path dir = temp.Root() / ("attributes " + std::to_string(kept));
    fs::create_directory(dir);
    const fs::path file = dir / "settings.ini";
    ASSERT_TRUE(WriteAll(file, "old"));
    // SetFileAttributesW sets the whole attribute set, so the file starts with exactly the bits in
    // kept.
    ASSERT_TRUE(::SetFileAttributesW(file.c_str(), kept));
    EXPECT_TRUE(iplug::WriteFileAtomically(file, "new, longer")) << kept;
    EXPECT_EQ(Attributes(file) & kChecked, kept);
    EXPECT_EQ(ReadAll(file), "new, longer") << kept;
    // One entry means no temporary or backup file was left beside the result.
    EXPECT_EQ(EntriesIn(dir), 1) << kept;
    ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  const fs::path fresh = temp.Root() / "fresh.ini";
  // A file that did not exist gets none of the checked attributes, and the embedded NUL must
  // survive.
  ASSERT_TRUE(iplug::WriteFileAtomically(fresh, std::string("b\0\n", 3)));
  EXPECT_EQ(ReadAll(fresh), std::string("b\0\n", 3));
  EXPECT_EQ(Attributes(fresh) & kChecked, 0u);
}

TEST(PlatformWin, AFailedAtomicWriteKeepsWhatWasThereAndLeavesNoTemporaryFile) {
  const orveltest::TempHome temp;
  const fs::path dir = temp.Root() / "out";
  const fs::path folder = dir / "folder.ini";  // a folder where the file should go
  const fs::path open = dir / "open.ini";      // read-only, and held open by another program
  fs::create_directories(folder);
  ASSERT_TRUE(WriteAll(open, "old"));
  ASSERT_TRUE(::SetFileAttributesW(open.c_str(), FILE_ATTRIBUTE_READONLY));
  {
    const orveltest::ScopedFailingWrites held(open);
    ASSERT_TRUE(held.Active());
    // The targets are a file under a missing folder, a folder in the file's place, and the held
    // read-only file; every one must fail.
    for (const fs::path& target : {temp.Root() / "missing" / "a.ini", folder, open})
      EXPECT_FALSE(iplug::WriteFileAtomically(target, "new")) << target;
  }
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(ReadAll(open), "old");
  EXPECT_EQ(Attributes(open) & FILE_ATTRIBUTE_READONLY, static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  // Only folder.ini and open.ini remain, so no failed write left a temporary file in dir.
  EXPECT_EQ(EntriesIn(dir), 2);
  ::SetFileAttributesW(open.c_str(), FILE_ATTRIBUTE_NORMAL);  // for the temporary home's removal
}

TEST(PlatformWin, AnAtomicWriteThroughALinkReplacesItsTargetAndKeepsTheLink) {
  const orveltest::TempHome temp;
  const fs::path dotfiles = temp.Root() / "dotfiles";
  const fs::path config = temp.Root() / "config dir";
  fs::create_directories(dotfiles);
  fs::create_directories(config);
  const fs::path target = dotfiles / "settings.ini";
  ASSERT_TRUE(WriteAll(target, "old"));
  // Windows allows symbolic links only with the right privilege or developer mode, so the test is
  // skipped when the link cannot be made.
  if (!MakeFileLink(config / "settings.ini", target)) GTEST_SKIP() << "no symbolic link can be made here";

  ASSERT_TRUE(iplug::WriteFileAtomically(config / "settings.ini", "new"));
  EXPECT_EQ(ReadAll(target), "new");
  EXPECT_EQ(ReadAll(config / "settings.ini"), "new");
  EXPECT_EQ(EntriesIn(dotfiles), 1);  // the temporary file went beside the target, and away
  // The config folder still holds a single entry, the link itself, and the write did not leave a
  // regular file in its place.
  EXPECT_EQ(EntriesIn(config), 1);
  // The link is still one: the target's next change shows through it.
  ASSERT_TRUE(WriteAll(target, "changed"));
  EXPECT_EQ(ReadAll(config / "settings.ini"), "changed");
}

TEST(PlatformWin, ANewFileIsWrittenOnlyWhereNothingIsAndAFailedOneLeavesNothing) {
  const orveltest::TempHome temp;
  const fs::path taken = temp.Root() / "taken.png";
  ASSERT_TRUE(WriteAll(taken, "kept"));
  struct Case {
    fs::path path;
    iplug::ENewFile outcome;
  };
  // A folder counts as taken just as a file does, and a missing parent folder is a failure, not
  // kExists.
  const Case cases[] = {
      {temp.Root() / "new.png", iplug::ENewFile::kWritten},
      {taken, iplug::ENewFile::kExists},
      {temp.Root(), iplug::ENewFile::kExists},  // a folder
      {temp.Root() / "missing" / "a.png", iplug::ENewFile::kFailed},
  };
  for (const Case& c : cases) EXPECT_EQ(iplug::WriteNewFile(c.path, std::string("a\0b", 3)), c.outcome) << c.path;
  EXPECT_EQ(ReadAll(temp.Root() / "new.png"), std::string("a\0b", 3));
  EXPECT_EQ(ReadAll(taken), "kept");
  // A failed write must not create the missing parent folder.
  EXPECT_FALSE(fs::exists(temp.Root() / "missing"));
}

TEST(PlatformWin, CreateFoldersTakesBackslashesAndReportsAFileInTheWay) {
  const orveltest::TempHome temp;
  // Built by joining strings so the path keeps the backslashes as typed instead of going through
  // operator/.
  const fs::path nested(temp.Root().wstring() + L"\\a\\b\\c");
  EXPECT_TRUE(iplug::CreateFolders(nested));
  EXPECT_TRUE(fs::is_directory(temp.Root() / "a" / "b" / "c"));
  ASSERT_TRUE(WriteAll(temp.Root() / "file", "x"));
  // A regular file where a parent folder should be makes creation fail.
  EXPECT_FALSE(iplug::CreateFolders(temp.Root() / "file" / "sub"));
}

}  // namespace
