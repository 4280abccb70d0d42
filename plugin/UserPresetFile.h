#pragma once
// User preset files (".orvelpreset"): a small XML text with one PARAM element per parameter,
// named by the parameter's preset id and holding its plain value. The writer produces one
// fixed layout (CR LF line ends, no byte-order mark, values with four decimals and a point);
// the reader scans the lines for PARAM elements, so hand-edited files load too.
// User-interface thread. Paths are UTF-8; sizes in bytes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "OrvelNormalizer.h"

// A parameter and its id in preset files.
struct PresetKey {
  std::int32_t paramIdx;
  const char* id;
};

// In parameter order, from the parameter table; the writer writes this order, the reader
// looks ids up here (exact, case-sensitive).
inline constexpr std::array<PresetKey, kNumParams> kPresetKeys = [] {
  std::array<PresetKey, kNumParams> keys{};
  for (const ParamDescription& p : kParamTable) keys[static_cast<std::size_t>(p.index)] = {p.index, p.presetId};
  return keys;
}();

inline constexpr const char* kPresetExtension = "orvelpreset";  // without the point
constexpr std::size_t kMaxPresetFileBytes = 1024 * 1024;
constexpr std::size_t kMaxPresetIdChars = 63;

// $HOME/Documents/Orvel Dedadoridora Presets; empty without a usable HOME.
std::filesystem::path DefaultUserPresetFolder();

// The whole file for the plug-in's current parameter values.
std::string FormatUserPreset(const OrvelNormalizer& plug);

// Calls plug.ApplyPresetValue for every parameter line of the file, in file order, and
// returns how many there were (lines with unknown ids included); -1 when path is null or
// the file is missing, not a regular file, larger than kMaxPresetFileBytes or unreadable.
// A line is read in pieces of at most 1023 bytes, each judged alone: a piece counts when it
// holds "<PARAM", an id="..." of at most 63 characters and a value="..." of at most 63
// characters (the first of each in the piece, in any order). The value is read as a number
// in the "C" locale; text that holds no number gives 0, and a piece whose value reads as
// not a finite number (nan, inf, beyond the range of a double) is skipped like a malformed
// one.
int ReadUserPresetFile(const char* path, OrvelNormalizer& plug);
