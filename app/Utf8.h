#pragma once
// UTF-8 one code point at a time, strictly: only well-formed sequences count (no overlong
// form, no surrogate, nothing above U+10FFFF). Any thread.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct Utf8CodePoint {
  char32_t value;
  std::size_t length;  // bytes of its sequence
};

// The code point whose well-formed sequence begins text; empty when none does (an empty
// text included). A NUL byte is U+0000.
std::optional<Utf8CodePoint> FirstUtf8CodePoint(std::string_view text);

// Appends the sequence of a Unicode scalar value (a code point up to U+10FFFF that is no
// surrogate).
void AppendUtf8(char32_t value, std::string& text);
