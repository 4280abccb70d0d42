#pragma once
// A text file's bytes as UTF-8 text and back. A file that begins with a UTF-16 byte-order
// mark holds UTF-16 text: FF FE little-endian (as Notepad's "Unicode" and PowerShell 5's ">"
// write it), FE FF big-endian. Any other file holds its text as it stands: UTF-8, or bytes
// that nothing here checks. Any thread.
#include <optional>
#include <string>
#include <string_view>

enum class ETextEncoding { kUtf8, kUtf16LE, kUtf16BE };

struct DecodedText {
  ETextEncoding encoding;
  std::string text;  // UTF-8 without the UTF-16 mark; a kUtf8 file's bytes as they are
};

// The text of the bytes; empty when a UTF-16 mark begins bytes that are no UTF-16 text: an
// odd count, a surrogate without its partner, or a NUL character (what the rest of a UTF-32
// mark, FF FE 00 00, shows as well).
std::optional<DecodedText> DecodeFileText(std::string_view bytes);

// The file's bytes for the text (UTF-8) in the encoding; UTF-16 begins with its mark. Empty
// when UTF-16 cannot hold the text: bytes that are not well-formed UTF-8, or a NUL, which a
// read would refuse.
std::optional<std::string> EncodeFileText(std::string_view text, ETextEncoding encoding);
