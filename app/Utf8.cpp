/*
 * Decodes one strictly well-formed UTF-8 sequence from the start of a text, and encodes a scalar
 * value as UTF-8. TextFileEncoding uses the pair to translate between UTF-8 and UTF-16.
 */
#include "Utf8.h"

namespace {

// Continuation bytes have the form 10xxxxxx, that is 80 to BF.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::optional<Utf8CodePoint> FirstUtf8CodePoint(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[0]);
  // One-byte ASCII, NUL included.
  if (lead < 0x80) return Utf8CodePoint{lead, 1};
  std::size_t length = 0;
  char32_t value = 0;
  // The second byte's range shuts out overlong forms, surrogates and code points above U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // C0 and C1 could only start overlong forms, and F5 and above lie past U+10FFFF. Bare
  // continuation bytes also fall to the else branch.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0Fu;
    // E0 needs A0 or above, so no overlong form gets through. ED needs 9F or below, which shuts
    // out the surrogates D800 to DFFF.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07u;
    // F0 needs 90 or above against overlong forms, and F4 needs 8F or below to stay at U+10FFFF or
    // under.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return std::nullopt;
  }
  // A sequence cut short by the end of the text counts as none.
  if (text.size() < length) return std::nullopt;
  const auto second = static_cast<unsigned char>(text[1]);
  if (second < low || second > high) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!IsContinuation(byte)) return std::nullopt;
    // For example, C3 A4 gives 0x03, then 0x03 << 6 | 0x24 = 0xE4.
    value = value << 6 | (byte & 0x3Fu);
  }
  return Utf8CodePoint{value, length};
}

void AppendUtf8(char32_t value, std::string& text) {
  const auto byte = [&](char32_t bits) { text.push_back(static_cast<char>(bits)); };
  // For example, 0xE4 is below 0x800 and becomes C3 A4.
  if (value < 0x80) {
    byte(value);
  } else if (value < 0x800) {
    byte(0xC0 | value >> 6);
    byte(0x80 | (value & 0x3F));
  } else if (value < 0x10000) {
    byte(0xE0 | value >> 12);
    byte(0x80 | (value >> 6 & 0x3F));
    byte(0x80 | (value & 0x3F));
  } else {
    byte(0xF0 | value >> 18);
    byte(0x80 | (value >> 12 & 0x3F));
    byte(0x80 | (value >> 6 & 0x3F));
    byte(0x80 | (value & 0x3F));
  }
}
