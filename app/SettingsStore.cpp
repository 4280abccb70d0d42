#include "SettingsStore.h"

#include <iostream>
#include <string>

#include "FileIO.h"
#include "Paths.h"
#include "SettingsFile.h"
#include "TextFileEncoding.h"

namespace {

constexpr std::string_view kSettingsFolder = "OrvelNormalizer";
constexpr std::string_view kSettingsFile = "settings.ini";
constexpr std::size_t kMaxSettingsBytes = 256 * 1024;

// What is at the settings path.
struct SettingsFileContent {
  // kUnusable: there, but too large, unreadable, no regular file, or a UTF-16 mark before
  // bytes that are no UTF-16 text
  enum EState { kRead, kMissing, kUnusable } state;
  ETextEncoding encoding;  // the file's; UTF-8 unless kRead
  IniDocument lines;       // empty unless kRead
};

SettingsFileContent ReadSettingsFile(const std::filesystem::path& path) {
  std::string bytes;
  if (iplug::ReadFileCapped(path, kMaxSettingsBytes, bytes)) {
    std::optional<DecodedText> decoded = DecodeFileText(bytes);
    if (!decoded) return {SettingsFileContent::kUnusable, ETextEncoding::kUtf8, IniDocument{}};
    return {SettingsFileContent::kRead, decoded->encoding, IniDocument(decoded->text)};
  }
  std::error_code error;
  const bool missing = std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found;
  return {missing ? SettingsFileContent::kMissing : SettingsFileContent::kUnusable, ETextEncoding::kUtf8,
          IniDocument{}};
}

// The file's bytes in its encoding; in UTF-8 when UTF-16 cannot hold them (a device name of
// bytes that are not UTF-8 must come back as the device gave it).
std::string FileBytes(const IniDocument& lines, ETextEncoding encoding) {
  std::string text = lines.Text();
  return EncodeFileText(text, encoding).value_or(std::move(text));
}

}  // namespace

void SettingsStore::Load(DeviceSettings& settings) {
  mPath.clear();
  const std::filesystem::path folder = iplug::INIPath(kSettingsFolder);
  if (folder.empty()) return;
  iplug::CreateFolders(folder);
  mPath = folder / kSettingsFile;
  const SettingsFileContent file = ReadSettingsFile(mPath);
  if (file.state == SettingsFileContent::kRead) settings = ReadDeviceSettings(file.lines);
  if (file.state == SettingsFileContent::kUnusable)
    std::cerr << "The settings file " << mPath.string()
              << " cannot be used (larger than 256 KiB, unreadable, not a regular file or broken UTF-16 text):"
                 " the program runs on the default settings and leaves the file as it is until OK in"
                 " Preferences replaces it\n";
  Save(settings);
}

bool SettingsStore::Save(const DeviceSettings& settings) { return Write(settings, false); }

bool SettingsStore::SaveConfirmed(const DeviceSettings& settings) { return Write(settings, true); }

bool SettingsStore::Write(const DeviceSettings& settings, bool confirmed) {
  if (mPath.empty()) return false;
  SettingsFileContent file = ReadSettingsFile(mPath);
  if (file.state == SettingsFileContent::kUnusable && !confirmed) return false;
  WriteDeviceSettings(settings, file.lines);
  std::string bytes = FileBytes(file.lines, file.encoding);
  if (bytes.size() > kMaxSettingsBytes) {
    // The next start could not read it: only the settings are kept.
    std::cerr << "The settings file " << mPath.string()
              << " would grow beyond 256 KiB: the lines the program does not use are dropped\n";
    IniDocument settingsOnly;
    WriteDeviceSettings(settings, settingsOnly);
    bytes = FileBytes(settingsOnly, file.encoding);
  }
  // The confirmed choice must be readable at the next start, also from a file of mode 000.
  const iplug::EReplacedMode mode = confirmed ? iplug::EReplacedMode::kKeptOwnerReadWrite : iplug::EReplacedMode::kKept;
  if (iplug::WriteFileAtomically(mPath, bytes, mode)) {
    ++mSaves;
    return true;
  }
  std::cerr << "The settings could not be written to " << mPath.string() << '\n';
  return false;
}
