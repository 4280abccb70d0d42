// The PRESET menu's save and load entries, run by the idle handler with an editor open:
// the framework's file prompt, then the preset file. User-interface thread; failures are
// silent.
#include <filesystem>
#include <string>

#include "FileIO.h"
#include "OrvelNormalizer.h"
#include "ScopedFlag.h"
#include "UserPresetFile.h"

void OrvelNormalizer::SaveUserPreset() {
  iplug::igraphics::IGraphics* ui = GetUI();
  if (!ui) return;
  const std::filesystem::path folder = DefaultUserPresetFolder();
  if (!folder.empty()) iplug::CreateFolders(folder);  // the dialog opens anyway
  std::string fileName;
  ui->PromptForFile(fileName, folder.string(), iplug::EFileAction::Save, kPresetExtension);
  if (!fileName.empty()) WriteUserPresetFile(fileName);
}

void OrvelNormalizer::LoadUserPreset() {
  iplug::igraphics::IGraphics* ui = GetUI();
  if (!ui) return;
  std::string fileName;
  ui->PromptForFile(fileName, DefaultUserPresetFolder().string(), iplug::EFileAction::Open, kPresetExtension);
  if (fileName.empty()) return;
  int count = 0;
  {
    const ScopedFlag applying(mApplyingParams);  // no links from a file's values
    count = ReadUserPresetFile(fileName.c_str(), *this);
  }
  if (count > 0) RefreshControls();
}
