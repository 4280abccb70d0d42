/*
 * Builds the About text, and captures the host editor's pixels with every pixel made opaque, for
 * both the Save Screenshot command and a screenshot start.
 */
#include "MainWindowText.h"

#include <iostream>

#include "EditorWindow.h"
#include "HelpText.h"
#include "PathText.h"
#include "ProgramExit.h"
#include "ScreenshotFile.h"
#include "StandaloneHost.h"

std::string AboutText() { return std::string(orvelui::kCopyrightNotice) + "\nBuilt on " + __DATE__; }

iplug::RgbaImage CaptureHostEditor() {
  if (!gStandaloneHost) return {};
  iplug::igraphics::IGraphics* editor = gStandaloneHost->Plug().GetPlugin().GetUI();
  if (!editor) return {};
  iplug::RgbaImage image = iplug::igraphics::CaptureEditorWindow(*editor);
  // Pixels are four bytes each with alpha last, so indexes 3, 7, 11 and so on are the alpha bytes,
  // each set to 255.
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

std::optional<std::filesystem::path> SaveScreenshotNow() {
  return SaveNewScreenshot(CaptureHostEditor(), TemporaryFolder(), LocalTimeNow());
}

int SaveStartScreenshot(const std::string& path) {
  // On failure, the message shows the path exactly as given in UTF-8, not the converted path.
  if (SaveScreenshotAt(CaptureHostEditor(), iplug::PathFromUtf8(path))) return kExitNormal;
  std::cerr << "OrvelNormalizer: the screenshot could not be saved to " << path << '\n';
  return kExitScreenshotFailed;
}
