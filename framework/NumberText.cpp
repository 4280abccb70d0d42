#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace iplug {
namespace {

// Digit places and exponents saturate here: no text in memory has this many digits, and the
// sums below stay far inside a long long.
constexpr long long kOrderLimit = 1LL << 52;

// White space as strtod skips it in the "C" locale.
bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Whether text starts with word (lower-case letters) in any letter case.
bool StartsWithWord(std::string_view text, std::string_view word) {
  return text.size() >= word.size() &&
         std::equal(word.begin(), word.end(), text.begin(), [](char w, char t) { return w == (t | 0x20); });
}

// The length of a "(...)" of letters, digits and '_' at the start of text; 0 when there is none.
std::size_t NaNPayloadLength(std::string_view text) {
  if (text.empty() || text.front() != '(') return 0;
  std::size_t n = 1;
  while (n < text.size() && (IsLetter(text[n]) || IsDigit(text[n]) || text[n] == '_')) ++n;
  return n < text.size() && text[n] == ')' ? n + 1 : 0;
}

// A run of digits (hexadecimal ones when hex) with at most one point, from p: where it ends,
// whether it holds a digit, and the place of its first non-zero digit (the run's value is
// 0.d1d2... times the base to that power).
struct Mantissa {
  const char* end = nullptr;
  bool hasDigit = false;
  long long place = 0;
};

Mantissa ReadMantissa(const char* p, const char* end, bool hex) {
  Mantissa mantissa;
  bool point = false, nonZero = false;
  for (; p != end; ++p) {
    if (*p == '.' && !point) {
      point = true;
      continue;
    }
    if (!(hex ? IsHexDigit(*p) : IsDigit(*p))) break;
    mantissa.hasDigit = true;
    nonZero = nonZero || *p != '0';
    if (!nonZero && point)  // a zero between the point and the first non-zero digit
      mantissa.place = std::max(mantissa.place - 1, -kOrderLimit);
    else if (nonZero && !point)  // a digit of the integer part
      mantissa.place = std::min(mantissa.place + 1, kOrderLimit);
  }
  mantissa.end = p;
  return mantissa;
}

// The exponent at p (the mark, at most one sign, at least one decimal digit): where it ends
// and its value, saturated; p itself and 0 when there is none.
const char* ReadExponent(const char* p, const char* end, char mark, long long& exponent) {
  exponent = 0;
  if (p == end || (*p | 0x20) != mark) return p;
  const char* q = p + 1;
  const bool negative = q != end && *q == '-';
  if (q != end && (*q == '+' || *q == '-')) ++q;
  if (q == end || !IsDigit(*q)) return p;
  long long magnitude = 0;
  for (; q != end && IsDigit(*q); ++q) magnitude = std::min(magnitude * 10 + (*q - '0'), kOrderLimit);
  exponent = negative ? -magnitude : magnitude;
  return q;
}

}  // namespace

NumberRead ReadNumber(std::string_view text) noexcept {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const bool negative = !text.empty() && text.front() == '-';
  const std::size_t signLength = !text.empty() && (text.front() == '+' || text.front() == '-') ? 1 : 0;
  const std::string_view rest = text.substr(signLength);
  const auto read = [&](double value, std::size_t length, ENumberForm form) {
    return NumberRead{negative ? -value : value, signLength + length, form};
  };

  if (StartsWithWord(rest, "inf"))
    return read(std::numeric_limits<double>::infinity(), StartsWithWord(rest, "infinity") ? 8 : 3,
                ENumberForm::kInfinity);
  if (StartsWithWord(rest, "nan"))
    return read(std::numeric_limits<double>::quiet_NaN(), 3 + NaNPayloadLength(rest.substr(3)), ENumberForm::kNaN);

  const bool hex = rest.size() > 2 && rest[0] == '0' && (rest[1] | 0x20) == 'x' &&
                   (IsHexDigit(rest[2]) || (rest[2] == '.' && rest.size() > 3 && IsHexDigit(rest[3])));
  const char* const first = rest.data() + (hex ? 2 : 0);
  const Mantissa mantissa = ReadMantissa(first, end, hex);
  if (!mantissa.hasDigit) return {};
  long long exponent = 0;
  const char* const last = ReadExponent(mantissa.end, end, hex ? 'p' : 'e', exponent);

  // The text from first to last is exactly one number of from_chars's grammar.
  double value = 0.0;
  const std::from_chars_result result =
      std::from_chars(first, last, value, hex ? std::chars_format::hex : std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    const long long order = (hex ? 4 : 1) * mantissa.place + exponent;  // in powers of two or of ten
    value = order > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return read(value, static_cast<std::size_t>(last - rest.data()),
              hex ? ENumberForm::kHexadecimal : ENumberForm::kDecimal);
}

NumberRead ReadFiniteDecimal(std::string_view text) noexcept {
  const NumberRead number = ReadNumber(text);
  if (number.form != ENumberForm::kDecimal || !std::isfinite(number.value)) return {};
  return number;
}

double ParseNumberC(const char* text) noexcept {
  while (IsCSpace(*text)) ++text;
  return ReadNumber(text).value;
}

std::string FormatFixedC(double value, int decimals) {
  char buffer[400];  // the largest double has 309 integer digits
  const std::to_chars_result end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, std::clamp(decimals, 0, 20));
  if (end.ec != std::errc()) return {};
  return std::string(buffer, end.ptr);
}

}  // namespace iplug
