/*
 * Writes numbers into NumberText's fixed buffer with std::to_chars, which ignores the locale, and
 * keeps mLength and the terminating zero in step after every append.
 */
#include "ValueText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace orvelui {

NumberText NumberText::OneDecimal(double v, bool withPlus) {
  NumberText t;
  if (withPlus && v > 0.0) t.Append("+");
  t.AppendFixed(v, 1);
  return t;
}

NumberText NumberText::Whole(std::int64_t v, bool withPlus) {
  NumberText t;
  if (withPlus && v > 0) t.Append("+");
  t.AppendWhole(v);
  return t;
}

NumberText NumberText::MinutesSeconds(std::int64_t seconds) {
  NumberText t;
  if (seconds < 0) seconds = 0;
  t.AppendWhole(seconds / 60);
  // Seconds under 10 get a leading zero: 65 gives 1, then ":0", then 5, that is "1:05".
  t.Append(seconds % 60 < 10 ? ":0" : ":");
  t.AppendWhole(seconds % 60);
  return t;
}

NumberText& NumberText::Append(const char* text) {
  // Copies no more than the room left before the terminator, so a text that is too long is cut and
  // cannot run past the buffer.
  const std::size_t n = std::min(std::strlen(text), kSize - 1 - mLength);
  std::memcpy(mText.data() + mLength, text, n);
  mLength += n;
  mText[mLength] = '\0';
  return *this;
}

void NumberText::AppendFixed(double v, int decimals) {
  char* const end = mText.data() + kSize - 1;
  const std::to_chars_result r = std::to_chars(mText.data() + mLength, end, v, std::chars_format::fixed, decimals);
  // When to_chars reports that the value does not fit, mLength stays as it was and the text is
  // unchanged.
  if (r.ec == std::errc()) mLength = static_cast<std::size_t>(r.ptr - mText.data());
  mText[mLength] = '\0';
}

void NumberText::AppendWhole(std::int64_t v) {
  char* const end = mText.data() + kSize - 1;
  const std::to_chars_result r = std::to_chars(mText.data() + mLength, end, v);
  if (r.ec == std::errc()) mLength = static_cast<std::size_t>(r.ptr - mText.data());
  mText[mLength] = '\0';
}

float FiniteOr(float v, float floor) { return std::isfinite(v) ? v : floor; }

}  // namespace orvelui
