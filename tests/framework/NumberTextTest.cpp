/*
 * Checks the number text functions that must not depend on the process locale. FormatFixedC writes
 * fixed decimals with a point, ParseNumberC reads as strtod does in the "C" locale, ReadNumber
 * also reports how many characters it took and which form they had, and ReadFiniteDecimal accepts
 * only finite decimals. Every test runs once under "C" and once under kCommaLocale; when that
 * locale is not installed, the test is skipped rather than run again in "C".
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "NumberText.h"
#include "ScopedLocale.h"

namespace {

// Under a locale with a decimal comma, when one is installed; otherwise in "C".
class NumberText : public testing::TestWithParam<const char*> {};

// Rounding to four places keeps the sign: -0.00001 gives "-0.0000", 0.00005 rounds up to "0.0001",
// and 2.00004999 rounds down.
TEST_P(NumberText, FixedFormattingWritesAPointAndRoundsAsPrintfDoes) {
  const orveltest::ScopedLocale locale(GetParam());
  if (!locale.Active()) GTEST_SKIP() << "locale " << GetParam() << " is not installed (scripts/install-deps.sh)";
  struct Case {
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {-14.0, "-14.0000"},  {-0.3, "-0.3000"},    {static_cast<double>(-0.3f), "-0.3000"},
      {0.0, "0.0000"},      {-0.0, "-0.0000"},    {-0.00001, "-0.0000"},
      {1000.0, "1000.0000"}, {0.00005, "0.0001"}, {2.00004999, "2.0000"},
      {1e20, "100000000000000000000.0000"},
  };
  for (const Case& c : cases) EXPECT_EQ(iplug::FormatFixedC(c.value, 4), c.expected) << c.value;
}

// Parsing stops at the first character outside the grammar: "-0,5" stops at the comma and gives
// -0, "0x8p+-10" stops before the malformed exponent and gives 8, and "+-1" has no number, so it
// gives 0.
TEST_P(NumberText, ParsingReadsWhatStrtodReadsInTheCLocale) {
  const orveltest::ScopedLocale locale(GetParam());
  if (!locale.Active()) GTEST_SKIP() << "locale " << GetParam() << " is not installed (scripts/install-deps.sh)";
  struct Case {
    const char* text;
    double expected;
  };
  const Case cases[] = {
      {"-0.3000", -0.3},  {"  \t+12.5", 12.5}, {"-0,5", -0.0},   {"3.5abc", 3.5},  {"abc", 0.0},
      {"", 0.0},          {"1e3", 1000.0},     {"0x10", 16.0},   {"-.5", -0.5},    {"+-1", 0.0},
      {"1e999", std::numeric_limits<double>::infinity()},        {"-inf", -std::numeric_limits<double>::infinity()},
      {"\n\v\f\r 7 \t\n", 7.0}, {"0x8p+-10", 8.0},        {"0x1p+-100000000000000000000001", 1.0},
      {"1e-400", 0.0},    {"-1e-400", -0.0},   {"0x", 0.0},      {".", 0.0},       {"-", 0.0},
      {"+-0x1", 0.0},     {"-+1", 0.0},        {"1e+-5", 1.0},   {"1e", 1.0},      {"0x1p-99999999999999999999", 0.0},
  };
  for (const Case& c : cases) {
    const double parsed = iplug::ParseNumberC(c.text);
    EXPECT_EQ(parsed, c.expected) << '"' << c.text << '"';
    // EXPECT_EQ holds 0 and -0 equal, so the sign is compared on its own.
    EXPECT_EQ(std::signbit(parsed), std::signbit(c.expected)) << '"' << c.text << '"';
  }
  EXPECT_TRUE(std::isnan(iplug::ParseNumberC("nan")));
  EXPECT_TRUE(std::isnan(iplug::ParseNumberC(" -NaN(0x7)")));
}

// Same value, NaN of the same sign included, and same sign of zero.
bool Same(double a, double b) {
  // signbit separates -0 from 0, which == alone does not.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
  return a == b && std::signbit(a) == std::signbit(b);
}

// ReadNumber does not skip leading white space (" 1" reads nothing) and returns value, length and
// form. Texts that read nothing give 0 with length 0.
TEST_P(NumberText, ReadingTakesOneNumberOfStrtodsGrammarAndTellsItsFormAndLength) {
  const orveltest::ScopedLocale locale(GetParam());
  if (!locale.Active()) GTEST_SKIP() << "locale " << GetParam() << " is not installed (scripts/install-deps.sh)";
  using iplug::ENumberForm;
  constexpr double kInf = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  // 1 followed by 400 zeros is 1e400, so with e-50 it is 1e350 and overflows, and with e-100 it is
  // 1e300. "0." plus 400 zeros and a 1 is 1e-401, so e50 underflows and e100 gives 1e-301. Hex
  // works alike in powers of two: 0x1 followed by 400 zeros is 2^1600.
  const std::string zeros(400, '0');  // digits that move the order far from what the exponent says
  struct Case {
    std::string text;
    double value;
    std::size_t length;
    ENumberForm form;
  };
  const Case cases[] = {
      // Decimal: sign, point, exponent; no white space, nothing after the number.
      {"12.5e1x", 125.0, 6, ENumberForm::kDecimal},
      {"+.5", 0.5, 3, ENumberForm::kDecimal},
      {"-5.", -5.0, 3, ENumberForm::kDecimal},
      {"1..5", 1.0, 2, ENumberForm::kDecimal},
      {"1E-2", 0.01, 4, ENumberForm::kDecimal},
      {" 1", 0.0, 0, ENumberForm::kDecimal},
      // No number: empty, a lone sign or point, two signs.
      {"", 0.0, 0, ENumberForm::kDecimal},
      {"+", 0.0, 0, ENumberForm::kDecimal},
      {"-", 0.0, 0, ENumberForm::kDecimal},
      {".", 0.0, 0, ENumberForm::kDecimal},
      {"-.", 0.0, 0, ENumberForm::kDecimal},
      {"+-1", 0.0, 0, ENumberForm::kDecimal},
      {"-+1", 0.0, 0, ENumberForm::kDecimal},
      {"--1", 0.0, 0, ENumberForm::kDecimal},
      {"+-0x1", 0.0, 0, ENumberForm::kDecimal},
      {"+-inf", 0.0, 0, ENumberForm::kDecimal},
      // An exponent needs a digit after its one sign.
      {"1e", 1.0, 1, ENumberForm::kDecimal},
      {"1e+", 1.0, 1, ENumberForm::kDecimal},
      {"1e+-5", 1.0, 1, ENumberForm::kDecimal},
      {"1e-+5", 1.0, 1, ENumberForm::kDecimal},
      // Past the range: infinity above, zero of the number's sign below, however long the exponent.
      {"1e99999999999999999999", kInf, 22, ENumberForm::kDecimal},
      {"-1e99999999999999999999", -kInf, 23, ENumberForm::kDecimal},
      {"1e-99999999999999999999", 0.0, 23, ENumberForm::kDecimal},
      {"-1e-400", -0.0, 7, ENumberForm::kDecimal},
      {"1" + zeros + "e-50", kInf, 405, ENumberForm::kDecimal},
      {"1" + zeros + "e-100", 1e300, 406, ENumberForm::kDecimal},
      {"0." + zeros + "1e50", 0.0, 406, ENumberForm::kDecimal},
      {"0." + zeros + "1e100", 1e-301, 407, ENumberForm::kDecimal},
      // Hexadecimal: a binary exponent, and "0x" with no digit after it is the number 0.
      {"0x10", 16.0, 4, ENumberForm::kHexadecimal},
      {"-0X1.8P1", -3.0, 8, ENumberForm::kHexadecimal},
      {"0x.8", 0.5, 4, ENumberForm::kHexadecimal},
      {"0x1p", 1.0, 3, ENumberForm::kHexadecimal},
      {"0x8p+-10", 8.0, 3, ENumberForm::kHexadecimal},
      {"0x1p+-100000000000000000000001", 1.0, 3, ENumberForm::kHexadecimal},
      {"0x1p-1074", std::numeric_limits<double>::denorm_min(), 9, ENumberForm::kHexadecimal},
      {"0x1p99999999999999999999", kInf, 24, ENumberForm::kHexadecimal},
      {"-0x1p-99999999999999999999", -0.0, 26, ENumberForm::kHexadecimal},
      {"0x1" + zeros + "p-1700", 0x1p-100, 409, ENumberForm::kHexadecimal},
      {"0x1" + zeros + "p-500", kInf, 408, ENumberForm::kHexadecimal},
      {"0x0." + zeros + "1p500", 0.0, 409, ENumberForm::kHexadecimal},
      {"0x", 0.0, 1, ENumberForm::kDecimal},
      {"-0x", -0.0, 2, ENumberForm::kDecimal},
      {"0x.p1", 0.0, 1, ENumberForm::kDecimal},
      {"0xg", 0.0, 1, ENumberForm::kDecimal},
      // Infinity and NaN words in any letter case; a NaN's parenthesised tail when it is closed.
      {"inf", kInf, 3, ENumberForm::kInfinity},
      {"-Inf", -kInf, 4, ENumberForm::kInfinity},
      {"INFINITY", kInf, 8, ENumberForm::kInfinity},
      {"infinit", kInf, 3, ENumberForm::kInfinity},
      {"in", 0.0, 0, ENumberForm::kDecimal},
      {"nan", kNaN, 3, ENumberForm::kNaN},
      {"-nAn", -kNaN, 4, ENumberForm::kNaN},
      {"NaN(1_a)", kNaN, 8, ENumberForm::kNaN},
      {"nan()", kNaN, 5, ENumberForm::kNaN},
      {"nan(", kNaN, 3, ENumberForm::kNaN},
      {"nan(a b)", kNaN, 3, ENumberForm::kNaN},
      {"na", 0.0, 0, ENumberForm::kDecimal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE('"' + c.text.substr(0, 40) + '"');
    const iplug::NumberRead read = iplug::ReadNumber(c.text);
    EXPECT_TRUE(Same(read.value, c.value)) << read.value << " instead of " << c.value;
    EXPECT_EQ(read.length, c.length);
    // The form is compared only when something was read; for length 0 it is not checked.
    if (c.length > 0) {
      EXPECT_EQ(read.form, c.form);
    }
  }
}

// Only a finite decimal is kept. Hex, words, overflow and double signs read as length 0 with value
// 0, while "0x" reads its leading "0" as the decimal 0 with length 1. An underflow stays a read of
// signed zero.
TEST_P(NumberText, AFiniteDecimalIsTheOnlyFormThatReadsAsOne) {
  const orveltest::ScopedLocale locale(GetParam());
  if (!locale.Active()) GTEST_SKIP() << "locale " << GetParam() << " is not installed (scripts/install-deps.sh)";
  struct Case {
    const char* text;
    double value;
    std::size_t length;
  };
  const Case cases[] = {
      {"-12.5 dB", -12.5, 5}, {"1e-400", 0.0, 6}, {"-1e-400", -0.0, 7}, {"0x10", 0.0, 0}, {"0x", 0.0, 1},
      {"inf", 0.0, 0},        {"-infinity", 0.0, 0}, {"nan", 0.0, 0},  {"1e999", 0.0, 0}, {"+-9", 0.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const iplug::NumberRead read = iplug::ReadFiniteDecimal(c.text);
    EXPECT_TRUE(Same(read.value, c.value)) << read.value;
    EXPECT_EQ(read.length, c.length);
  }
}

// Names the two instances CLocale and CzechLocale for test output.
INSTANTIATE_TEST_SUITE_P(Locales, NumberText, testing::Values("C", orveltest::kCommaLocale),
                         [](const testing::TestParamInfo<const char*>& locale) {
                           return std::string(std::strcmp(locale.param, "C") == 0 ? "CLocale" : "CzechLocale");
                         });

}  // namespace
