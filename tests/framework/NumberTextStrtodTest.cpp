// The number reader against its reference, glibc's strtod in the "C" locale, on texts made of
// the pieces where the two could part: signs and white space, hexadecimal forms, infinities and
// NaNs, exponents past the range either way and the edges of the subnormal numbers. Both the
// value and where the number ends must agree, and the process locale (one with a decimal comma
// when installed) must change neither.
#include <gtest/gtest.h>

#include <locale.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "NumberText.h"
#include "ScopedLocale.h"

namespace {

// Both NaN with the same sign, or the same bits.
bool Same(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

class Strtod {
 public:
  Strtod() : mC(newlocale(LC_ALL_MASK, "C", nullptr)) {}
  ~Strtod() { freelocale(mC); }
  Strtod(const Strtod&) = delete;
  Strtod& operator=(const Strtod&) = delete;

  // A failure naming text when ParseNumberC's value, or ReadNumber's value and length after
  // the white space, differ from strtod's; true when they agree.
  bool Agrees(const std::string& text) const {
    char* stop = nullptr;
    const double expected = strtod_l(text.c_str(), &stop, mC);
    const std::size_t blanks = std::strspn(text.c_str(), " \t\n\v\f\r");
    const std::size_t expectedLength =
        stop == text.c_str() ? 0 : static_cast<std::size_t>(stop - text.c_str()) - blanks;
    const double parsed = iplug::ParseNumberC(text.c_str());
    const iplug::NumberRead read = iplug::ReadNumber(std::string_view(text).substr(blanks));
    if (Same(parsed, expected) && Same(read.value, expected) && read.length == expectedLength) return true;
    ADD_FAILURE() << '"' << text << "\": " << std::hexfloat << parsed << " and " << read.value << " (length "
                  << read.length << ") instead of " << expected << " (length " << expectedLength << ')';
    return false;
  }

 private:
  locale_t mC;
};

// Under a locale with a decimal comma, when one is installed; otherwise in "C".
class NumberTextStrtod : public testing::TestWithParam<const char*> {};

TEST_P(NumberTextStrtod, EachEdgeFormReadsAsStrtodReadsIt) {
  const orveltest::ScopedLocale locale(GetParam());
  if (!locale.Active()) GTEST_SKIP() << "locale " << GetParam() << " is not installed (scripts/install-deps.sh)";
  const std::string zeros(400, '0');
  const std::string texts[] = {
      "", " ", "+", "-", ".", "+.", "-.e1", "0x", "-0x", "0X.", "0xp1", "0x.p1", "0x1p", "0x1p+", "1e", "1e-",
      "+-1", "-+1", "--1", "++1", "+-.5", "-+0x1", "1e+-5", "1e-+5", "1e--5", "0x8p+-10", "0x8p-+10",
      "0x1p+-100000000000000000000001", "0x1p-+100000000000000000000001",
      " \t\n\v\f\r-12.5e-1 \t", "1e99999999999999999999", "-1e99999999999999999999", "1e-99999999999999999999",
      "-1e-99999999999999999999", "1e-400", "-1e-400", "2.4703282292062327e-324", "2.4703282292062328e-324",
      "0x1p99999999999999999999", "-0x1p-99999999999999999999", "0x1p-1075", "0x1.8p-1075", "0x1.fffffffffffffp1023",
      "0x1.fffffffffffff8p1023", "1" + zeros + "e-50", "0." + zeros + "1e50", "0x1" + zeros + "p-500",
      "0x0." + zeros + "1p500", "1.7976931348623158e308", "inf", "-INF", "infinity", "+Infinit", "nan", "-nan",
      "NAN(12_ab)", "nan()", "nan(", "nan(1 2)", "in", "na",
  };
  const Strtod strtod;
  for (const std::string& text : texts) strtod.Agrees(text);
}

TEST_P(NumberTextStrtod, ParsingGivesStrtodsBitsForTextsAtItsEdges) {
  const orveltest::ScopedLocale locale(GetParam());
  if (!locale.Active()) GTEST_SKIP() << "locale " << GetParam() << " is not installed (scripts/install-deps.sh)";
  const char* const pieces[] = {
      " ", "\t", "\n", "\v", "+", "-", "0", "1", "9", "00", ".", "e", "E", "p", "P", "x", "X", "0x", "0X", "a", "F",
      "g", "inf", "INF", "infinity", "nan", "NaN", "nan(", "1)", ",", "123", "e308", "e309", "e-308", "e-324",
      "e-330", "p1023", "p1024", "p-1074", "p-1075", "e99999999999999999999", "e-99999999999999999999",
      "1.7976931348623157", "4.9406564584124654", "2.4703282292062327", "2.4703282292062328", "1p",
      "000000000000000000001", "99999999999999999999999999", "+-", "-+", "0x8", "p+-", "e+-", "e-+",
      "p+-100000000000000000000001", "e-+99999999999999999999",
  };
  const Strtod strtod;
  std::mt19937 random(20240523);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(0, 6);
  int differences = 0;
  for (int i = 0; i < 300000 && differences < 10; ++i) {
    std::string text;
    for (int k = length(random); k > 0; --k) text += pieces[piece(random)];
    if (!strtod.Agrees(text)) ++differences;
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, NumberTextStrtod, testing::Values("C", orveltest::kCommaLocale),
                         [](const testing::TestParamInfo<const char*>& locale) {
                           return std::string(std::strcmp(locale.param, "C") == 0 ? "CLocale" : "CzechLocale");
                         });

}  // namespace
