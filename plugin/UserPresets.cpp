// The PRESET menu's save and load entries, started by the idle handler with an editor open:
// the framework's file prompt, whose answer later writes or reads the preset file.
// User-interface thread; failures are silent.
#include <filesystem>
#include <string>

#include "FileIO.h"
#include "OrvelNormalizer.h"
#include "PathText.h"
#include "ScopedFlag.h"
#include "UserPresetFile.h"

// The prompt's answer runs only while its editor lives, and the plug-in outlives every
// editor: the answers may hold the plug-in.

void OrvelNormalizer::SaveUserPreset() {
  iplug::igraphics::IGraphics* ui = GetUI();
  if (!ui) return;
  const std::filesystem::path folder = DefaultUserPresetFolder();
  if (!folder.empty()) iplug::CreateFolders(folder);  // the dialog opens anyway
  ui->PromptForFile({}, iplug::PathToUtf8(folder), iplug::EFileAction::Save, kPresetExtension,
                    [this](const std::string& fileName) {
                      if (!fileName.empty()) WriteUserPresetFile(fileName);
                    });
}

void OrvelNormalizer::LoadUserPreset() {
  iplug::igraphics::IGraphics* ui = GetUI();
  if (!ui) return;
  ui->PromptForFile({}, iplug::PathToUtf8(DefaultUserPresetFolder()), iplug::EFileAction::Open, kPresetExtension,
                    [this](const std::string& fileName) {
                      if (!fileName.empty()) LoadUserPresetFile(fileName);
                    });
}

void OrvelNormalizer::LoadUserPresetFile(const std::string& path) {
  int count = 0;
  {
    const ScopedFlag applying(mApplyingParams);  // no links from a file's values
    count = ReadUserPresetFile(path.c_str(), *this);
  }
  if (count > 0) RefreshControls();
}
