#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace iplug {
namespace {

// White space as strtod skips it in the "C" locale.
bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Whether [first, last), a number that from_chars found out of range, is too large rather
// than too small: the place of its first non-zero digit plus its exponent, in powers of two
// for a hexadecimal number (4 per digit), of ten else. The number is not 0 (0 is never out of
// range).
bool TooLarge(const char* first, const char* last, bool hex) {
  const char exponentMark = hex ? 'p' : 'e';
  long long place = 0;  // 0.d1d2... times base^place, d1 the first non-zero digit
  bool point = false, nonZero = false;
  const char* p = first;
  for (; p != last && (*p | 0x20) != exponentMark; ++p) {
    if (*p == '.') {
      point = true;
      continue;
    }
    nonZero = nonZero || *p != '0';
    if (!nonZero && point)
      --place;  // a zero between the point and the first non-zero digit
    else if (nonZero && !point)
      ++place;  // a digit of the integer part
  }
  long long exponent = 0;
  bool negative = false;
  if (p != last) {
    ++p;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    for (; p != last; ++p) exponent = std::min(exponent * 10 + (*p - '0'), 1'000'000'000'000LL);
  }
  return (hex ? 4 : 1) * place + (negative ? -exponent : exponent) > 0;
}

}  // namespace

double ParseNumberC(const char* text) noexcept {
  const char* p = text;
  while (IsCSpace(*p)) ++p;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  if (*p == '+' || *p == '-') return 0.0;  // one sign only, which from_chars would not see
  // "0x" starts a hexadecimal number only when a digit follows (else it is the number 0).
  const bool hex = p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
                   (IsHexDigit(p[2]) || (p[2] == '.' && IsHexDigit(p[3])));
  const char* first = hex ? p + 2 : p;
  double value = 0.0;
  const std::from_chars_result read = std::from_chars(first, first + std::strlen(first), value,
                                                      hex ? std::chars_format::hex : std::chars_format::general);
  if (read.ec == std::errc::invalid_argument) return 0.0;
  if (read.ec == std::errc::result_out_of_range)
    value = TooLarge(first, read.ptr, hex) ? std::numeric_limits<double>::infinity() : 0.0;
  return negative ? -value : value;
}

std::string FormatFixedC(double value, int decimals) {
  char buffer[400];  // the largest double has 309 integer digits
  const std::to_chars_result end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, std::clamp(decimals, 0, 20));
  if (end.ec != std::errc()) return {};
  return std::string(buffer, end.ptr);
}

}  // namespace iplug
