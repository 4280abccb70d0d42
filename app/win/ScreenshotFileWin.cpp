// Where and when screenshots are taken on Windows.
#include <ctime>
#include <system_error>

#include "ScreenshotFile.h"

std::filesystem::path TemporaryFolder() {
  std::error_code error;
  // GetTempPathW (TMP, TEMP, the profile's), empty when that is no folder.
  return std::filesystem::temp_directory_path(error);
}

std::tm LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &now);
  return local;
}
