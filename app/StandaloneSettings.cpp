// The host's settings: the file "settings.ini" and the comparisons of two records.
#include <iostream>
#include <string>

#include "FileIO.h"
#include "Paths.h"
#include "SettingsFile.h"
#include "StandaloneHost.h"

namespace {

// The folder name passed to INIPath, under which settings.ini lies.
constexpr std::string_view kSettingsFolder = "OrvelNormalizer";
constexpr std::string_view kSettingsFile = "settings.ini";
// The cap for reads and writes alike: ReadFileCapped refuses a larger file, and WriteSettings
// keeps its text within the cap so the next start can read it.
constexpr std::size_t kMaxSettingsBytes = 256 * 1024;

// What is at the settings path.
struct SettingsFileContent {
  enum EState { kRead, kMissing, kUnusable } state;  // kUnusable: there, but too large, unreadable or no regular file
  IniDocument lines;                                  // empty unless kRead
};

// A failed read is told apart by the path's status. not_found means kMissing; any other status, or
// an error from status itself, means kUnusable.
SettingsFileContent ReadSettingsFile(const std::filesystem::path& path) {
  std::string text;
  if (iplug::ReadFileCapped(path, kMaxSettingsBytes, text)) return {SettingsFileContent::kRead, IniDocument(text)};
  std::error_code error;
  const bool missing = std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found;
  return {missing ? SettingsFileContent::kMissing : SettingsFileContent::kUnusable, IniDocument{}};
}

}  // namespace

bool StandaloneHost::LoadSettings() {
  // Cleared first, so that without a folder WriteSettings returns false and nothing is written.
  mSettingsPath.clear();
  const std::filesystem::path folder = iplug::INIPath(kSettingsFolder);
  // Without a settings folder the program keeps mSettings as it stands and saves nothing, yet the
  // load still succeeds.
  if (folder.empty()) return true;
  iplug::CreateFolders(folder);
  mSettingsPath = folder / kSettingsFile;
  const SettingsFileContent file = ReadSettingsFile(mSettingsPath);
  // Only a file that was read replaces mSettings. A missing or unusable file leaves the values
  // mSettings already holds.
  if (file.state == SettingsFileContent::kRead) mSettings = ReadDeviceSettings(file.lines);
  if (file.state == SettingsFileContent::kUnusable)
    std::cerr << "The settings file " << mSettingsPath.string()
              << " cannot be used (larger than 256 KiB, unreadable or not a regular file): the program runs on"
                 " the default settings and leaves the file as it is until OK in Preferences replaces it\n";
  // Saves at once: a missing file is created with the settings. An unusable one stays as it is,
  // because SaveSettings does not replace it.
  SaveSettings();
  return true;
}

bool StandaloneHost::SaveSettings() { return WriteSettings(false); }

// Only this confirmed save may overwrite an unusable file; the plain save never does.
bool StandaloneHost::SaveConfirmedSettings() { return WriteSettings(true); }

bool StandaloneHost::WriteSettings(bool replaceUnusable) {
  if (mSettingsPath.empty()) return false;
  // The file is read again on each write, so WriteDeviceSettings updates its lines within the
  // document it already holds.
  SettingsFileContent file = ReadSettingsFile(mSettingsPath);
  if (file.state == SettingsFileContent::kUnusable && !replaceUnusable) return false;
  WriteDeviceSettings(mSettings, file.lines);
  std::string text = file.lines.Text();
  // If the merged text would pass the cap, a fresh document holding only the settings is written
  // instead.
  if (text.size() > kMaxSettingsBytes) {
    // The next start could not read it: only the settings are kept.
    std::cerr << "The settings file " << mSettingsPath.string()
              << " would grow beyond 256 KiB: the lines the program does not use are dropped\n";
    IniDocument settingsOnly;
    WriteDeviceSettings(mSettings, settingsOnly);
    text = settingsOnly.Text();
  }
  // mSettingsSaves counts only successful writes.
  if (iplug::WriteFileAtomically(mSettingsPath, text)) {
    ++mSettingsSaves;
    return true;
  }
  std::cerr << "The settings could not be written to " << mSettingsPath.string() << '\n';
  return false;
}

// Compares the audio fields only, so a change in the MIDI fields alone leaves this true.
bool StandaloneHost::AudioSettingsEqual(const DeviceSettings& a, const DeviceSettings& b) {
  return a.mDriverType == b.mDriverType && a.mAudioInputDevice == b.mAudioInputDevice &&
         a.mAudioOutputDevice == b.mAudioOutputDevice && a.mSampleRate == b.mSampleRate &&
         a.mBufferSize == b.mBufferSize && a.mInputLeftChannel == b.mInputLeftChannel &&
         a.mInputRightChannel == b.mInputRightChannel && a.mOutputLeftChannel == b.mOutputLeftChannel &&
         a.mOutputRightChannel == b.mOutputRightChannel;
}

// Compares the MIDI fields only, so a change in the audio fields alone leaves this true.
bool StandaloneHost::MidiSettingsEqual(const DeviceSettings& a, const DeviceSettings& b) {
  return a.mMidiInputDevice == b.mMidiInputDevice && a.mMidiOutputDevice == b.mMidiOutputDevice &&
         a.mMidiInputChannel == b.mMidiInputChannel && a.mMidiOutputChannel == b.mMidiOutputChannel;
}
