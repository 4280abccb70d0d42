#include "UISettings.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "FileIO.h"
#include "Paths.h"
#include "UIText.h"

namespace {

constexpr std::string_view kSettingsFolder = "OrvelNormalizer";
constexpr std::string_view kSettingsFile = "orvel_ui.ini";
constexpr std::size_t kMaxFileBytes = 64 * 1024;
constexpr std::size_t kMaxPieceBytes = 127;  // a line is judged in pieces of this size

// The next piece as a line reader with a 128-byte buffer returns it: up to and including
// the next line feed, at most kMaxPieceBytes bytes.
std::string_view NextPiece(std::string_view& text) {
  const std::size_t lineEnd = text.find('\n');
  const std::size_t length = std::min(lineEnd == std::string_view::npos ? text.size() : lineEnd + 1, kMaxPieceBytes);
  const std::string_view piece = text.substr(0, length);
  text.remove_prefix(length);
  return piece.substr(0, piece.find('\0'));  // text after a NUL byte is not seen
}

orvelui::ELang LanguageOf(std::string_view content, orvelui::ELang language) {
  while (!content.empty()) {
    const std::string_view piece = NextPiece(content);
    if (piece.find("lang=") != std::string_view::npos)
      language = piece.find("en") != std::string_view::npos ? orvelui::kLangEnglish : orvelui::kLangCzech;
  }
  return language;
}

}  // namespace

void ReadUISettings() {
  const std::filesystem::path folder = iplug::INIPath(kSettingsFolder);
  if (folder.empty()) return;
  std::string content;
  if (!iplug::ReadFileCapped(folder / kSettingsFile, kMaxFileBytes, content)) return;
  orvelui::gLang.store(LanguageOf(content, orvelui::gLang.load()));
}

void WriteUISettings() {
  const std::filesystem::path folder = iplug::INIPath(kSettingsFolder);
  if (folder.empty()) return;
  iplug::CreateFolders(folder);
  const bool english = orvelui::gLang.load() == orvelui::kLangEnglish;
  iplug::WriteFileAtomically(folder / kSettingsFile, english ? "lang=en\r\n" : "lang=cs\r\n");
}
