/*
 * Copies valid UTF-8 sequences through unchanged and replaces invalid bytes one at a time.
 */
#include "DisplayText.h"

#include "Utf8.h"

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

std::string DisplayText(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    const std::optional<Utf8CodePoint> next = FirstUtf8CodePoint(bytes);
    // A NUL decodes as valid but is still replaced; each bad byte gets its own U+FFFD, so two bad
    // bytes give two replacements.
    if (!next || next->value == 0) {
      text += kReplacement;
      bytes.remove_prefix(1);
    } else {
      text += bytes.substr(0, next->length);
      bytes.remove_prefix(next->length);
    }
  }
  return text;
}
