#pragma once
// Texts into and out of the VST3 interfaces' fixed-size fields. Every copy into a field
// keeps a terminator and fills the rest of the field with zeros; a text that does not fit
// is cut (UTF-16 fields: before a whole character). Any thread; never allocates.
#include <cstddef>
#include <string>
#include <string_view>

#include "pluginterfaces/base/ftypes.h"

namespace iplug {

// 8-bit field (class and factory information): the bytes of text.
void CopyText(char* field, std::size_t size, std::string_view text) noexcept;
// UTF-16 field (parameter and bus texts; the SDK's char16 is char16_t, or wchar_t on
// Windows): text decoded from UTF-8; invalid bytes become U+FFFD.
void CopyText(Steinberg::char16* field, std::size_t size, std::string_view utf8) noexcept;

template <std::size_t N>
void CopyText(char (&field)[N], std::string_view text) noexcept {
  CopyText(field, N, text);
}
template <std::size_t N>
void CopyText(Steinberg::char16 (&field)[N], std::string_view utf8) noexcept {
  CopyText(field, N, utf8);
}

// A UTF-16 text up to its terminator or maxChars characters, as ASCII: every other
// character becomes '?'. Allocates (the result).
std::string AsciiOf(const Steinberg::char16* text, std::size_t maxChars);

}  // namespace iplug
