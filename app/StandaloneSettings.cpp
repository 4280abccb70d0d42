// The host's settings: the file "settings.ini" and the comparisons of two records.
#include <iostream>
#include <string>

#include "FileIO.h"
#include "Paths.h"
#include "SettingsFile.h"
#include "StandaloneHost.h"

namespace {

constexpr std::string_view kSettingsFolder = "OrvelNormalizer";
constexpr std::string_view kSettingsFile = "settings.ini";
constexpr std::size_t kMaxSettingsBytes = 256 * 1024;

// The file's current lines; empty when it is missing or cannot be read.
std::optional<IniDocument> ReadIni(const std::filesystem::path& path) {
  std::string text;
  if (!iplug::ReadFileCapped(path, kMaxSettingsBytes, text)) return std::nullopt;
  return IniDocument(text);
}

}  // namespace

bool StandaloneHost::LoadSettings() {
  mSettingsPath.clear();
  const std::filesystem::path folder = iplug::INIPath(kSettingsFolder);
  if (folder.empty()) return true;
  iplug::CreateFolders(folder);
  mSettingsPath = folder / kSettingsFile;
  if (const std::optional<IniDocument> file = ReadIni(mSettingsPath)) mSettings = ReadDeviceSettings(*file);
  SaveSettings();
  return true;
}

bool StandaloneHost::SaveSettings() {
  if (mSettingsPath.empty()) return false;
  IniDocument file = ReadIni(mSettingsPath).value_or(IniDocument{});
  WriteDeviceSettings(mSettings, file);
  if (iplug::WriteFileAtomically(mSettingsPath, file.Text())) return true;
  std::cerr << "The settings could not be written to " << mSettingsPath.string() << '\n';
  return false;
}

bool StandaloneHost::AudioSettingsEqual(const DeviceSettings& a, const DeviceSettings& b) {
  return a.mDriverType == b.mDriverType && a.mAudioInputDevice == b.mAudioInputDevice &&
         a.mAudioOutputDevice == b.mAudioOutputDevice && a.mSampleRate == b.mSampleRate &&
         a.mBufferSize == b.mBufferSize && a.mInputLeftChannel == b.mInputLeftChannel &&
         a.mInputRightChannel == b.mInputRightChannel && a.mOutputLeftChannel == b.mOutputLeftChannel &&
         a.mOutputRightChannel == b.mOutputRightChannel;
}

bool StandaloneHost::MidiSettingsEqual(const DeviceSettings& a, const DeviceSettings& b) {
  return a.mMidiInputDevice == b.mMidiInputDevice && a.mMidiOutputDevice == b.mMidiOutputDevice &&
         a.mMidiInputChannel == b.mMidiInputChannel && a.mMidiOutputChannel == b.mMidiOutputChannel;
}
