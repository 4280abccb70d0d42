#pragma once
// A text file's bytes as Notepad's "Unicode" writes them (UTF-16 little-endian after the mark
// FF FE), or big-endian after FE FF: built from the compiler's own UTF-16 literals, apart from
// the code under test.
#include <string>
#include <string_view>

namespace orveltest {

inline std::string Utf16Bytes(std::u16string_view text, bool bigEndian = false) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t unit : text) {
    const auto high = static_cast<char>(unit >> 8);
    const auto low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

// The same bytes without the mark: a piece of a file in the middle.
inline std::string Utf16Units(std::u16string_view text, bool bigEndian = false) {
  return Utf16Bytes(text, bigEndian).substr(2);
}

}  // namespace orveltest
