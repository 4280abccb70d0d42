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
  };
  for (const Case& c : cases) EXPECT_EQ(iplug::ParseNumberC(c.text), c.expected) << '"' << c.text << '"';
  EXPECT_TRUE(std::isnan(iplug::ParseNumberC("nan")));
  EXPECT_TRUE(std::signbit(iplug::ParseNumberC("-0,5")));
}

INSTANTIATE_TEST_SUITE_P(Locales, NumberText, testing::Values("C", orveltest::kCommaLocale),
                         [](const testing::TestParamInfo<const char*>& locale) {
                           return std::string(std::strcmp(locale.param, "C") == 0 ? "CLocale" : "CzechLocale");
                         });

}  // namespace
