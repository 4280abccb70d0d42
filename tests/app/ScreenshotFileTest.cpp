/*
 * Tests how screenshots are named and saved. Names are built from the local time and an attempt
 * number. The temporary folder is chosen from TMPDIR. There are two ways to save a PNG:
 * SaveNewScreenshot must take the first free name in an absolute folder and leave no file when it
 * fails, while SaveScreenshotAt writes to a given path and replaces what is there. Each test runs
 * inside a TempHome, and PngSize reads the written bytes back to check the image size.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "FileContents.h"
#include "FileSizeLimit.h"
#include "ScreenshotFile.h"
#include "TempHome.h"

namespace {

namespace fs = std::filesystem;

// Converts a calendar date into struct tm form, where years count from 1900 and months from 0, so
// 7 March 2024 becomes tm_year 124 and tm_mon 2. Every other field stays zero.
std::tm LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm time{};
  time.tm_year = year - 1900;
  time.tm_mon = month - 1;
  time.tm_mday = day;
  time.tm_hour = hour;
  time.tm_min = minute;
  time.tm_sec = second;
  return time;
}

iplug::RgbaImage Image(int width, int height) {
  iplug::RgbaImage image;
  image.width = width;
  image.height = height;
  // Four bytes per pixel, each set to 200. The sizes are widened to size_t before multiplying, so
  // 6 by 4 gives 96 bytes.
  image.pixels.assign(4 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 200);
  return image;
}

// The width and height in a PNG file's header.
std::pair<unsigned, unsigned> PngSize(const std::string& bytes) {
  // A PNG begins with an 8-byte signature whose bytes 1 to 3 spell PNG, followed by the IHDR
  // chunk's length and type, so the width sits at offset 16 and the height at 20. Shorter or other
  // input gives 0 by 0.
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  const auto word = [&](std::size_t at) {
    unsigned value = 0;
    // Reads four bytes with the most significant first, so 00 00 00 06 gives 6.
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  return {word(16), word(20)};
}

TEST(ScreenshotFile, NamesCarryTheProductAndTheLocalTimeAndLaterAttemptsASuffix) {
  const std::tm time = LocalTime(2024, 3, 7, 9, 5, 1);
  // Attempt 1 carries no suffix, and attempts from 2 on add _N before the extension. Each time
  // field is zero-padded, so 9:05:01 becomes 090501.
  EXPECT_EQ(ScreenshotFileName(time, 1), "Orvel Normalizer_screenshot_20240307_090501.png");
  EXPECT_EQ(ScreenshotFileName(time, 2), "Orvel Normalizer_screenshot_20240307_090501_2.png");
  EXPECT_EQ(ScreenshotFileName(LocalTime(1999, 12, 31, 23, 59, 59), 12),
            "Orvel Normalizer_screenshot_19991231_235959_12.png");
}

TEST(ScreenshotFile, TheTemporaryFolderIsTmpdirWhenItIsAnAbsoluteFolder) {
  orveltest::TempHome home;
  // This holds only if TMPDIR names an existing absolute folder at this point. An empty value, a
  // relative name and a missing folder each fall back to /tmp.
  EXPECT_EQ(TemporaryFolder(), fs::path(std::getenv("TMPDIR")));
  for (const char* unusable : {"", "tmp", "/no/such/folder"}) {
    ::setenv("TMPDIR", unusable, 1);
    EXPECT_EQ(TemporaryFolder(), fs::path("/tmp")) << unusable;
  }
}

TEST(ScreenshotFile, SavesInTheSameSecondGetNewNamesAndNeverReplaceAFile) {
  orveltest::TempHome home;
  const fs::path folder = home.Root() / "shots";
  fs::create_directory(folder);
  const std::tm time = LocalTime(2024, 3, 7, 9, 5, 1);
  const std::optional<fs::path> first = SaveNewScreenshot(Image(6, 4), folder, time);
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, folder / ScreenshotFileName(time, 1));
  EXPECT_EQ(PngSize(orveltest::ReadAll(*first)), std::make_pair(6u, 4u));

  // A dangling link already holds attempt 2's name. The save must count that name as taken and
  // must not write through the link, so the link's target stays absent and the file lands under
  // attempt 3.
  fs::create_symlink(home.Root() / "target", folder / ScreenshotFileName(time, 2));  // taken by a link
  const std::optional<fs::path> second = SaveNewScreenshot(Image(3, 2), folder, time);
  ASSERT_TRUE(second);
  EXPECT_EQ(*second, folder / ScreenshotFileName(time, 3));
  EXPECT_FALSE(fs::exists(home.Root() / "target"));
  // The first file still reads as 6 by 4, so the second save did not overwrite it.
  EXPECT_EQ(PngSize(orveltest::ReadAll(*first)), std::make_pair(6u, 4u));
}

TEST(ScreenshotFile, AFailedOrShortWriteLeavesNoFileAndAnEmptyImageNone) {
  orveltest::TempHome home;
  const std::tm time = LocalTime(2024, 3, 7, 9, 5, 1);
  // A folder that does not exist gives no path, and so does an image with no pixels (the next
  // line).
  EXPECT_FALSE(SaveNewScreenshot(Image(2, 2), home.Root() / "missing", time));
  EXPECT_FALSE(SaveNewScreenshot(iplug::RgbaImage{}, home.Root(), time));
  EXPECT_FALSE(SaveScreenshotAt(iplug::RgbaImage{}, home.Root() / "empty.png"));
  {
    // Limits the size of what this process may write to 16 bytes, so the 64 by 64 PNG is cut short
    // partway through.
    const orveltest::ScopedFileSizeLimit full(16);  // the disk fills up within the PNG
    ASSERT_TRUE(full.Active());
    EXPECT_FALSE(SaveNewScreenshot(Image(64, 64), home.Root(), time));
  }
  // After every one of these failures, not even a partial file is left under attempt 1's name.
  EXPECT_FALSE(fs::exists(home.Root() / ScreenshotFileName(time, 1)));
}

// Without a temporary folder (on Windows an empty path) nothing lands in the current folder.
TEST(ScreenshotFile, AFolderThatIsNoAbsolutePathGetsNoFile) {
  orveltest::TempHome home;
  const fs::path before = fs::current_path();
  fs::current_path(home.Root());
  fs::create_directory("shots");
  const std::tm time = LocalTime(2024, 3, 7, 9, 5, 1);
  for (const char* folder : {"", ".", "shots"}) EXPECT_FALSE(SaveNewScreenshot(Image(2, 2), folder, time)) << folder;
  // Computed while the home is still the current folder, because the bare file name checked here
  // resolves against it. The folder is restored before any expectation runs.
  const bool wroteNothing = fs::is_empty(home.Root() / "shots") && !fs::exists(ScreenshotFileName(time, 1));
  fs::current_path(before);
  EXPECT_TRUE(wroteNothing);
}

TEST(ScreenshotFile, TheStartsScreenshotReplacesTheFileAtItsPath) {
  orveltest::TempHome home;
  const fs::path path = home.Root() / "shot.png";
  ASSERT_TRUE(orveltest::WriteAll(path, "old"));
  // The file holding "old" is replaced by a 5 by 7 PNG. A path whose folder is missing fails.
  EXPECT_TRUE(SaveScreenshotAt(Image(5, 7), path));
  EXPECT_EQ(PngSize(orveltest::ReadAll(path)), std::make_pair(5u, 7u));
  EXPECT_FALSE(SaveScreenshotAt(Image(5, 7), home.Root() / "missing" / "shot.png"));
}

}  // namespace
