#pragma once
// Where screenshots go: the Save Screenshot command writes a new file in the temporary
// folder named "<product>_screenshot_<yyyymmdd_hhmmss>.png" (local time), with "_2", "_3" ...
// before ".png" when a file of that name exists; the "--screenshot" start replaces the file
// at its path in one step. User-interface thread.
#include <ctime>
#include <filesystem>
#include <optional>

#include "RgbaImage.h"

inline constexpr const char* kScreenshotProductName = "Orvel Normalizer";

// The user's temporary folder: $TMPDIR when it names a folder by an absolute path, else /tmp
// (on Windows the system's, GetTempPathW, when that folder exists; else empty). One file per
// platform defines it and LocalTimeNow (ScreenshotFileLinux.cpp).
std::filesystem::path TemporaryFolder();

// The local time now.
std::tm LocalTimeNow();

// The file name for a local time; attempt 1 has no suffix, attempt n the suffix "_n".
std::filesystem::path ScreenshotFileName(const std::tm& localTime, int attempt);

// Writes the image into a new file in folder named for the time. The file is created
// exclusively (no link followed, nothing overwritten); a write that fails or falls short
// leaves no file, and a folder that is no absolute path (none) gets none. The path written;
// empty on failure.
std::optional<std::filesystem::path> SaveNewScreenshot(const iplug::RgbaImage& image,
                                                       const std::filesystem::path& folder, const std::tm& localTime);

// Replaces the file at path with the image (a temporary file renamed over it). False, with
// the old file untouched, when it could not be written.
bool SaveScreenshotAt(const iplug::RgbaImage& image, const std::filesystem::path& path);
