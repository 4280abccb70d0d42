#include "Vst3Text.h"

#include <algorithm>
#include <cstdint>

namespace iplug {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at text[pos], advancing pos; malformed input gives U+FFFD.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) noexcept {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(pos++);
  if (lead < 0x80) return lead;
  // The multi-byte forms: the lead byte's mask and pattern, the continuation bytes that
  // follow, and the least code point that needs them (anything below is overlong).
  struct Form {
    std::uint8_t mask, pattern;
    int more;
    char32_t least;
  };
  constexpr Form kForms[] = {{0xE0, 0xC0, 1, 0x80}, {0xF0, 0xE0, 2, 0x800}, {0xF8, 0xF0, 3, 0x10000}};
  const Form* form = nullptr;
  for (const Form& f : kForms)
    if ((lead & f.mask) == f.pattern) form = &f;
  if (!form) return kReplacement;
  const int more = form->more;
  const char32_t least = form->least;
  char32_t cp = lead & static_cast<std::uint8_t>(~form->mask);
  for (int i = 0; i < more; ++i) {
    if (pos >= text.size() || (byte(pos) & 0xC0) != 0x80) return kReplacement;
    cp = cp << 6 | (byte(pos++) & 0x3Fu);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

}  // namespace

void CopyText(char* field, std::size_t size, std::string_view text) noexcept {
  if (size == 0) return;
  const std::size_t n = std::min(text.size(), size - 1);
  std::copy_n(text.data(), n, field);
  std::fill(field + n, field + size, '\0');
}

void CopyText(Steinberg::char16* field, std::size_t size, std::string_view utf8) noexcept {
  if (size == 0) return;
  std::size_t out = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t cp = NextCodePoint(utf8, pos);
    const std::size_t units = cp >= 0x10000 ? 2 : 1;
    if (out + units > size - 1) break;
    if (units == 2) {
      field[out++] = static_cast<Steinberg::char16>(0xD800 + ((cp - 0x10000) >> 10));
      field[out++] = static_cast<Steinberg::char16>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      field[out++] = static_cast<Steinberg::char16>(cp);
    }
  }
  std::fill(field + out, field + size, Steinberg::char16{0});
}

std::string AsciiOf(const Steinberg::char16* text, std::size_t maxChars) {
  std::string ascii;
  for (std::size_t i = 0; text && i < maxChars && text[i] != 0; ++i)
    ascii.push_back(text[i] < 0x80 ? static_cast<char>(text[i]) : '?');
  return ascii;
}

}  // namespace iplug
