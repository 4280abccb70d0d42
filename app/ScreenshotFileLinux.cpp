// Where and when screenshots are taken on Linux.
#include <cstdlib>
#include <system_error>

#include "ScreenshotFile.h"

std::filesystem::path TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  std::error_code error;
  // A relative TMPDIR, or one that names no existing folder, falls back to /tmp. An error while
  // testing it counts as no folder rather than throwing.
  if (folder && folder[0] == '/' && std::filesystem::is_directory(folder, error)) return folder;
  return "/tmp";
}

std::tm LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills this local copy, not a shared static buffer.
  localtime_r(&now, &local);
  return local;
}
