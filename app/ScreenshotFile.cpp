/*
 * Names and writes screenshot PNG files. The image is encoded once. Then names for the same second
 * are tried in turn until a file is created, a write fails for another reason, or the attempts run
 * out.
 */
#include "ScreenshotFile.h"

#include <string>

#include "FileIO.h"
#include "PngFile.h"

namespace {

// Enough for every screenshot one second can see.
constexpr int kMaxAttempts = 100;

}  // namespace

std::filesystem::path ScreenshotFileName(const std::tm& localTime, int attempt) {
  char stamp[32] = {};
  // The stamp has 15 characters, which fits well inside the 32-byte buffer.
  std::strftime(stamp, sizeof(stamp), "%Y%m%d_%H%M%S", &localTime);
  std::string name = std::string(kScreenshotProductName) + "_screenshot_" + stamp;
  if (attempt > 1) name += "_" + std::to_string(attempt);
  return name + ".png";
}

std::optional<std::filesystem::path> SaveNewScreenshot(const iplug::RgbaImage& image,
                                                       const std::filesystem::path& folder, const std::tm& localTime) {
  if (!folder.is_absolute()) return std::nullopt;  // not the current folder, nor a path relative to it
  const std::string png = iplug::EncodePng(image);
  if (png.empty()) return std::nullopt;
  // With the names of attempts 1 and 2 taken, attempt 3 creates the file ending in "_3.png". After
  // 100 taken names nothing is written.
  for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
    const std::filesystem::path path = folder / ScreenshotFileName(localTime, attempt);
    switch (iplug::WriteNewFile(path, png)) {
      case iplug::ENewFile::kWritten:
        return path;
      case iplug::ENewFile::kExists:
        continue;
      // A failed write ends the search at once instead of trying the next name.
      case iplug::ENewFile::kFailed:
        return std::nullopt;
    }
  }
  return std::nullopt;
}

bool SaveScreenshotAt(const iplug::RgbaImage& image, const std::filesystem::path& path) {
  return iplug::WritePng(path, image);
}
