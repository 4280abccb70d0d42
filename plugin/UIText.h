#pragma once
// The editor's interface language and its Czech and English texts (plain ASCII, the Czech
// written without diacritics). The language is one value per process.
//
// Threads: gLang is atomic: plug-in constructions (on any host thread) and the language
// switch write it, user-interface threads read it; the audio thread never uses it.
#include <array>
#include <atomic>
#include <cstdint>

namespace orvelui {

enum ELang : std::int32_t { kLangCzech = 0, kLangEnglish = 1 };

inline std::atomic<ELang> gLang{kLangCzech};

constexpr int kNumUIStrings = 60;

// Row 0 Czech, row 1 English; a text's id is its column.
extern const std::array<std::array<const char*, kNumUIStrings>, 2> kUIStrings;

// The text of that id in the current language (English only when gLang is kLangEnglish);
// "" for an id outside 0..59.
const char* UIStr(int id) noexcept;

}  // namespace orvelui
