#pragma once
// Reads small text files the way a line reader with a fixed buffer sees them: up to and
// including the next line feed, at most maxBytes bytes per piece, so a longer line arrives
// as several pieces and every piece is judged alone. Any thread; sizes in bytes.
#include <algorithm>
#include <cstddef>
#include <string_view>

// Takes the next piece off the front of text (empty once text is empty). Bytes after a NUL
// byte inside the piece are not part of it.
inline std::string_view NextLinePiece(std::string_view& text, std::size_t maxBytes) {
  const std::size_t lineEnd = text.find('\n');
  const std::size_t length = std::min(lineEnd == std::string_view::npos ? text.size() : lineEnd + 1, maxBytes);
  const std::string_view piece = text.substr(0, length);
  text.remove_prefix(length);
  return piece.substr(0, piece.find('\0'));
}
