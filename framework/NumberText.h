#pragma once
// Number text for stored files, host texts and typed values, the same under every process
// locale: a point as the decimal separator whatever LC_NUMERIC says. Every reader of numbers
// goes through ReadNumber, the one grammar of a number; each reader decides only which forms
// it takes and what may stand around the number. Any thread.
#include <cstddef>
#include <string>
#include <string_view>

namespace iplug {

enum class ENumberForm { kDecimal, kHexadecimal, kInfinity, kNaN };

// A number read from the start of a text.
struct NumberRead {
  double value = 0.0;
  std::size_t length = 0;  // characters taken, the sign included; 0 when no number starts the text
  ENumberForm form = ENumberForm::kDecimal;
};

// The number at the very start of text (no white space skipped), by the grammar strtod has in
// the "C" locale: at most one sign, '+' or '-', then one of
// - decimal: digits with at most one point among them, at least one digit, then optionally
//   'e' or 'E', at most one sign and at least one digit;
// - hexadecimal: "0x" or "0X", hexadecimal digits with at most one point, at least one digit,
//   then optionally a power of two: 'p' or 'P', at most one sign and at least one decimal digit;
// - "inf" or "infinity", any letter case;
// - "nan" in any letter case, optionally followed by '(', letters, digits or '_', and ')'.
// An exponent mark without digits after it is not part of the number ("1e+" is 1, length 1),
// nor is an "x" without a hexadecimal digit after it ("0x" is 0, length 1). The value is
// rounded to nearest; beyond the range of double it is plus or minus infinity, below the
// smallest subnormal plus or minus 0. Never reads past text.
NumberRead ReadNumber(std::string_view text) noexcept;

// ReadNumber, but only a decimal number within the range of double (one below it reads as 0):
// length 0 for any other form and for one that is plus or minus infinity.
NumberRead ReadFiniteDecimal(std::string_view text) noexcept;

// What strtod reads in the "C" locale: leading white space skipped, then ReadNumber's value,
// whatever follows the number; 0 when the text does not start with one. text must not be null.
double ParseNumberC(const char* text) noexcept;

// value in fixed-point notation with the given number of decimals (0 to 20), as printf's "%.*f"
// writes it in the "C" locale (rounded to nearest, "-" for negative values including -0).
std::string FormatFixedC(double value, int decimals);

}  // namespace iplug
