#pragma once
// Where the standalone program keeps its device settings: the file "settings.ini" in
// ${XDG_CONFIG_HOME:-$HOME/.config}/OrvelNormalizer/ (SettingsFile.h says what it holds). The
// file is read with a size limit and written whole in one step (a link stays a link,
// permission bits are kept), keeping the lines the program does not own and their line ends.
// A link to anything but a regular file or a missing one is never written through. A file in
// UTF-16 (with its byte-order mark, either order) is written back in it; one whose settings
// UTF-16 cannot hold (bytes that are not UTF-8) is written in UTF-8. A file that is there but
// cannot be used (larger than 256 KiB, unreadable, not a regular file, a UTF-16 mark before
// bytes that are no UTF-16 text) is neither read nor replaced by the program's own saves; only
// the user's confirmed save replaces it.
// Without a configuration folder (neither variable names an absolute path) no file is
// touched. User-interface thread.
#include <cstdint>
#include <filesystem>

#include "DeviceSettings.h"

class SettingsStore {
 public:
  // Finds the file, creating its folder, and reads it into settings when it can be used (a
  // missing file, or one that cannot be used, leaves settings as they are; the latter with a
  // line on the standard error stream); then saves settings (Save), so that the file holds
  // every key.
  void Load(DeviceSettings& settings);
  // The save of the program's own occasions: every field of settings, the file's other lines
  // kept. Lines that would take the file beyond 256 KiB (its bytes in its encoding) are
  // dropped, with a line on the standard error stream. A file that cannot be used is left
  // exactly as it is (false). False, with the old file untouched and a line on the standard
  // error stream, when it cannot be written; false before Load and without a configuration
  // folder.
  bool Save(const DeviceSettings& settings);
  // The save of the user's confirmed choice: as Save, but a file that cannot be used is
  // replaced, and the file gains read and write for its owner (one of mode 000 or 200 is
  // read at the next start).
  bool SaveConfirmed(const DeviceSettings& settings);

  // How many times the file has been written.
  std::uint64_t Saves() const { return mSaves; }
  // The file's full path; empty before Load and without a configuration folder.
  const std::filesystem::path& Path() const { return mPath; }

 private:
  bool Write(const DeviceSettings& settings, bool confirmed);

  std::filesystem::path mPath;
  std::uint64_t mSaves = 0;
};
