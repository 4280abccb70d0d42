// Readout numbers: one decimal as printf's "%.1f" writes it in the "C" locale, whole
// numbers, minutes and seconds; any double fits, and a comma locale changes nothing.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "ScopedLocale.h"
#include "ValueText.h"

namespace {

using orvelui::NumberText;

// Near-ties follow printf's rounding: 0.05 is stored slightly above 0.05 and rounds up to 0.1,
// while -0.25 is exact and rounds to even, -0.2. With withPlus, 0.04 and -0.04 keep their signs as
// "+0.0" and "-0.0", but an exact 0.0 gets no sign.
TEST(NumberText, OneDecimalWritesWhatPrintfWritesForEveryKindOfDouble) {
  struct Case {
    double v;
    bool withPlus;
    const char* expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {-14.0, false, "-14.0"}, {3.24, true, "+3.2"},  {0.04, true, "+0.0"},  {-0.04, true, "-0.0"},
      {0.0, true, "0.0"},      {-12.5, true, "-12.5"}, {0.05, false, "0.1"}, {-0.25, false, "-0.2"},
      {inf, false, "inf"},     {-inf, false, "-inf"}, {std::nan(""), false, "nan"},
  };
  for (const Case& c : cases) EXPECT_STREQ(NumberText::OneDecimal(c.v, c.withPlus).Get(), c.expected) << c.v;
}

// 400 bytes hold any %+.1f output, since DBL_MAX needs 309 digits before the point.
TEST(NumberText, TheLargestDoublesFitWholeAndMatchPrintf) {
  for (const double v : {DBL_MAX, -DBL_MAX, 1.0e300, DBL_MIN, -DBL_MIN}) {
    char expected[400];
    std::snprintf(expected, sizeof expected, "%+.1f", v);  // the test runs in the "C" locale
    EXPECT_STREQ(NumberText::OneDecimal(v, true).Get(), expected) << v;
  }
  // 1 + 309 + 2 = 312 characters.
  EXPECT_EQ(std::string(NumberText::OneDecimal(DBL_MAX, true).Get()).size(), 312u);  // sign, 309 digits, ".0"
}

TEST(NumberText, WholeNumbersAndMinutesAndSeconds) {
  EXPECT_STREQ(NumberText::Whole(-23).Get(), "-23");
  EXPECT_STREQ(NumberText::Whole(24, true).Get(), "+24");
  // Zero never gets a plus sign, as in OneDecimal.
  EXPECT_STREQ(NumberText::Whole(0, true).Get(), "0");
  EXPECT_STREQ(NumberText::Whole(-15).Append("s").Get(), "-15s");
  struct Case {
    std::int64_t seconds;
    const char* expected;
  };
  // Negative seconds clamp to 0:00; the int64 maximum, 9223372036854775807, splits into
  // 153722867280912930 minutes and 7 seconds without overflow.
  for (const Case& c : {Case{0, "0:00"}, Case{9, "0:09"}, Case{59, "0:59"}, Case{60, "1:00"}, Case{3725, "62:05"},
                        Case{-5, "0:00"}, Case{std::numeric_limits<std::int64_t>::max(), "153722867280912930:07"}})
    EXPECT_STREQ(NumberText::MinutesSeconds(c.seconds).Get(), c.expected) << c.seconds;
}

TEST(NumberText, ACommaLocaleKeepsThePoint) {
  orveltest::ScopedLocale czech(orveltest::kCommaLocale);
  // Machines without the comma locale skip the test rather than fail it, since the check would
  // prove nothing there.
  if (!czech.Active()) GTEST_SKIP() << "locale " << orveltest::kCommaLocale << " is not installed";
  EXPECT_STREQ(NumberText::OneDecimal(-14.25).Get(), "-14.2");
  EXPECT_STREQ(NumberText::OneDecimal(1234.56, true).Get(), "+1234.6");
}

// NaN and either infinity give the fallback; finite values pass unchanged.
TEST(FiniteOr, NonFiniteReadingsBecomeTheFloor) {
  EXPECT_EQ(orvelui::FiniteOr(-20.0f, -70.0f), -20.0f);
  EXPECT_EQ(orvelui::FiniteOr(std::nanf(""), -70.0f), -70.0f);
  EXPECT_EQ(orvelui::FiniteOr(std::numeric_limits<float>::infinity(), -70.0f), -70.0f);
  EXPECT_EQ(orvelui::FiniteOr(-std::numeric_limits<float>::infinity(), 0.0f), 0.0f);
}

}  // namespace
