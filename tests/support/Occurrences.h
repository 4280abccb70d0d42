#pragma once
// Counting in captured output.
#include <string_view>

namespace orveltest {

// How often part occurs in text (overlapping occurrences included).
inline int Occurrences(std::string_view text, std::string_view part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace orveltest
