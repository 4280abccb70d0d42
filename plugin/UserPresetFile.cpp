#include "UserPresetFile.h"

#include <cmath>
#include <string_view>

#include "FileDialog.h"
#include "FileIO.h"
#include "BoundedLineReader.h"
#include "NumberText.h"
#include "PathText.h"
#include "Paths.h"

namespace {

constexpr std::size_t kMaxPieceBytes = 1023;  // a line reader's 1024-byte buffer
constexpr int kValueDecimals = 4;

// The text of the first name="..." in the piece; false when it is missing, unclosed or
// longer than kMaxPresetIdChars.
bool FindAttribute(std::string_view piece, std::string_view name, std::string_view& text) {
  const std::string pattern = std::string(name) + "=\"";
  const std::size_t start = piece.find(pattern);
  if (start == std::string_view::npos) return false;
  const std::size_t first = start + pattern.size();
  const std::size_t end = piece.find('"', first);
  if (end == std::string_view::npos || end - first > kMaxPresetIdChars) return false;
  text = piece.substr(first, end - first);
  return true;
}

}  // namespace

std::filesystem::path DefaultUserPresetFolder() {
  const std::filesystem::path home = iplug::UserHomePath();
  if (home.empty()) return home;
  return home / "Documents" / "Orvel Dedadoridora Presets";
}

std::string FormatUserPreset(const OrvelNormalizer& plug) {
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Parameters>\r\n";
  for (const PresetKey& key : kPresetKeys) {
    text += "  <PARAM id=\"";
    text += key.id;
    text += "\" value=\"";
    text += iplug::FormatFixedC(plug.GetParam(key.paramIdx)->Value(), kValueDecimals);
    text += "\"/>\r\n";
  }
  text += "</Parameters>\r\n";
  return text;
}

int ReadUserPresetFile(const char* path, OrvelNormalizer& plug) {
  if (!path) return -1;
  std::string content;
  if (!iplug::ReadFileCapped(iplug::PathFromUtf8(path), kMaxPresetFileBytes, content)) return -1;

  int count = 0;
  std::string_view rest = content;
  while (!rest.empty()) {
    const std::string_view piece = NextLinePiece(rest, kMaxPieceBytes);
    if (piece.find("<PARAM") == std::string_view::npos) continue;
    std::string_view id, value;
    if (!FindAttribute(piece, "id", id) || !FindAttribute(piece, "value", value)) continue;
    const double number = iplug::ParseNumberC(std::string(value).c_str());
    if (!std::isfinite(number)) continue;  // nan, inf or out of range: never written, so not a value
    plug.ApplyPresetValue(id, number);
    ++count;
  }
  return count;
}

bool OrvelNormalizer::WriteUserPresetFile(const std::string& path) {
  if (path.empty()) return false;
  return iplug::WriteFileAtomically(iplug::PathFromUtf8(iplug::WithDefaultExtension(path, kPresetExtension)),
                                    FormatUserPreset(*this));
}

void OrvelNormalizer::ApplyPresetValue(std::string_view id, double value) {
  for (const PresetKey& key : kPresetKeys) {
    if (id == key.id) {
      SetParamPlain(key.paramIdx, value);
      return;
    }
  }
}
