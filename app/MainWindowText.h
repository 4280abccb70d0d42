#pragma once
// What the main window shows and saves on every platform: its title, its message boxes'
// caption and the About text, the editor's pixels for a screenshot, and the screenshots of
// the Save Screenshot command and of a "--screenshot" start. User-interface thread.
#include <filesystem>
#include <optional>
#include <string>

#include "RgbaImage.h"

// The main window's title, by which a second start finds it.
inline constexpr const char* kMainWindowTitle = "OrvelNormalizer";
// The caption of the About and Read Manual boxes.
inline constexpr const char* kMainBoxCaption = "Orvel Normalizer";

// The maker's copyright notice, "\nBuilt on " and the build's date.
std::string AboutText();

// gStandaloneHost's editor drawn now, every pixel opaque; empty without an editor.
iplug::RgbaImage CaptureHostEditor();

// Save Screenshot: the editor into a new file in the temporary folder named for the local
// time (ScreenshotFile.h). The path written; empty on failure.
std::optional<std::filesystem::path> SaveScreenshotNow();

// The end of a "--screenshot" start: the editor into the file at the UTF-8 path. The exit
// code: kExitNormal, or kExitScreenshotFailed, with the reason on the standard error stream.
int SaveStartScreenshot(const std::string& path);
