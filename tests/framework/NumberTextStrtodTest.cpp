// The number parser against its reference, glibc's strtod in the "C" locale, on texts made of
// the pieces where the two could part: signs and white space, hexadecimal forms, infinities and
// NaNs, exponents past the range either way and the edges of the subnormal numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "NumberText.h"

namespace {

// Both NaN with the same sign, or the same bits.
bool Same(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(NumberTextStrtod, ParsingGivesStrtodsBitsForTextsAtItsEdges) {
  const char* const pieces[] = {
      " ", "\t", "\n", "\v", "+", "-", "0", "1", "9", "00", ".", "e", "E", "p", "P", "x", "X", "0x", "0X", "a", "F",
      "g", "inf", "INF", "infinity", "nan", "NaN", "nan(", "1)", ",", "123", "e308", "e309", "e-308", "e-324",
      "e-330", "p1023", "p1024", "p-1074", "p-1075", "e99999999999999999999", "e-99999999999999999999",
      "1.7976931348623157", "4.9406564584124654", "2.4703282292062327", "2.4703282292062328", "1p",
      "000000000000000000001", "99999999999999999999999999",
  };
  std::mt19937 random(20240523);
  std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> length(0, 6);
  int differences = 0;
  for (int i = 0; i < 300000 && differences < 10; ++i) {
    std::string text;
    for (int k = length(random); k > 0; --k) text += pieces[piece(random)];
    const double expected = std::strtod(text.c_str(), nullptr);
    const double parsed = iplug::ParseNumberC(text.c_str());
    if (!Same(parsed, expected)) {
      ++differences;
      ADD_FAILURE() << '"' << text << "\": " << std::hexfloat << parsed << " instead of " << expected;
    }
  }
}

}  // namespace
