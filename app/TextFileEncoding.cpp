/*
 * Turns a file's bytes into UTF-8 text and back. A UTF-16 mark at the start selects decoding to
 * UTF-8 through AppendUtf8, and any other file passes through as it is. The encoding found is
 * returned with the text, so EncodeFileText can write the text in the same form, mark included. A
 * NUL, a broken surrogate or malformed UTF-8 gives an empty result, never a partial text.
 */
#include "TextFileEncoding.h"

#include "Utf8.h"

namespace {

constexpr std::string_view kLittleEndianMark = "\xFF\xFE";
constexpr std::string_view kBigEndianMark = "\xFE\xFF";

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// UTF-16 text without its mark as UTF-8; empty when it is none (see DecodeFileText).
std::optional<std::string> Utf8FromUtf16(std::string_view bytes, bool bigEndian) {
  // An odd byte count cannot be whole 16-bit units.
  if (bytes.size() % 2 != 0) return std::nullopt;
  const auto unitAt = [&](std::size_t i) -> char32_t {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    // For example, the bytes 41 00 read little-endian give 0x0041.
    return bigEndian ? char32_t(first) << 8 | second : char32_t(second) << 8 | first;
  };
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    char32_t value = unitAt(i);
    // A NUL unit, or a low surrogate with no high one before it, ends the decode.
    if (value == 0 || IsLowSurrogate(value)) return std::nullopt;
    if (IsHighSurrogate(value)) {
      i += 2;
      // A high surrogate must be followed by a low one. For example, D83D DE00 gives 0x10000 +
      // (0x3D << 10 | 0x200) = 0x1F600.
      if (i == bytes.size() || !IsLowSurrogate(unitAt(i))) return std::nullopt;
      value = 0x10000 + ((value - 0xD800) << 10 | (unitAt(i) - 0xDC00));
    }
    AppendUtf8(value, text);
  }
  return text;
}

void AppendUnit(char32_t unit, bool bigEndian, std::string& bytes) {
  const auto high = static_cast<char>(unit >> 8);
  const auto low = static_cast<char>(unit & 0xFF);
  bytes.push_back(bigEndian ? high : low);
  bytes.push_back(bigEndian ? low : high);
}

std::optional<std::string> Utf16FromUtf8(std::string_view text, bool bigEndian) {
  // The mark comes first, so a decode of these bytes finds the same byte order again.
  std::string bytes(bigEndian ? kBigEndianMark : kLittleEndianMark);
  bytes.reserve(2 + 2 * text.size());
  while (!text.empty()) {
    const std::optional<Utf8CodePoint> next = FirstUtf8CodePoint(text);
    // Malformed UTF-8 or a NUL gives an empty result, since DecodeFileText would refuse a NUL on
    // the next read.
    if (!next || next->value == 0) return std::nullopt;
    text.remove_prefix(next->length);
    if (next->value < 0x10000) {
      AppendUnit(next->value, bigEndian, bytes);
    } else {
      // For example, U+1F600 leaves 0xF600, which is written as D83D then DE00.
      const char32_t above = next->value - 0x10000;
      AppendUnit(0xD800 + (above >> 10), bigEndian, bytes);
      AppendUnit(0xDC00 + (above & 0x3FF), bigEndian, bytes);
    }
  }
  return bytes;
}

}  // namespace

std::optional<DecodedText> DecodeFileText(std::string_view bytes) {
  ETextEncoding encoding = ETextEncoding::kUtf8;
  // Without either mark the bytes count as UTF-8 and are returned untouched. FF FE 00 00 is taken
  // as little-endian and then fails on its NUL unit.
  if (bytes.starts_with(kLittleEndianMark)) encoding = ETextEncoding::kUtf16LE;
  if (bytes.starts_with(kBigEndianMark)) encoding = ETextEncoding::kUtf16BE;
  if (encoding == ETextEncoding::kUtf8) return DecodedText{encoding, std::string(bytes)};
  const bool bigEndian = encoding == ETextEncoding::kUtf16BE;
  // Both marks are two bytes long, so the size of either one strips the mark.
  std::optional<std::string> text = Utf8FromUtf16(bytes.substr(kLittleEndianMark.size()), bigEndian);
  if (!text) return std::nullopt;
  return DecodedText{encoding, std::move(*text)};
}

std::optional<std::string> EncodeFileText(std::string_view text, ETextEncoding encoding) {
  if (encoding == ETextEncoding::kUtf8) return std::string(text);
  return Utf16FromUtf8(text, encoding == ETextEncoding::kUtf16BE);
}
