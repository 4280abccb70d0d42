#pragma once
// The commands of the main window's menu and accelerators.
enum class EMainCommand {
  kAbout,
  kPreferences,
  kQuit,
  kReadManual,
  kLiveEdit,           // Ctrl+E: does nothing
  kShowDrawnArea,      // Ctrl+D: does nothing
  kShowFps,            // Ctrl+F: does nothing
  kShowControlBounds,  // Ctrl+B: does nothing
  kSaveScreenshot,     // Ctrl+Shift+S
};
