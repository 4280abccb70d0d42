#include "UISettings.h"

#include <string>
#include <string_view>

#include "FileIO.h"
#include "BoundedLineReader.h"
#include "Paths.h"
#include "UIText.h"

namespace {

constexpr std::string_view kSettingsFolder = "OrvelNormalizer";
constexpr std::string_view kSettingsFile = "orvel_ui.ini";
constexpr std::size_t kMaxFileBytes = 64 * 1024;
constexpr std::size_t kMaxPieceBytes = 127;  // a line is judged in pieces of this size

orvelui::ELang LanguageOf(std::string_view content, orvelui::ELang language) {
  while (!content.empty()) {
    const std::string_view piece = NextLinePiece(content, kMaxPieceBytes);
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
  iplug::WriteFileAtomically(folder / kSettingsFile, english ? "lang=en\r\n" : "lang=cs\r\n",
                             iplug::EReplacedMode::kKeptOwnerReadWrite);
}
