// Solid and hole contours for NanoVG, by fill rule, from the contours' own shapes.
#include <gtest/gtest.h>

#include <vector>

#include "ContourWindings.h"

namespace {

using iplug::igraphics::ContourPoint;
using iplug::igraphics::EFillRule;
using iplug::igraphics::SolidContours;
using Contour = std::vector<ContourPoint>;

// A square from (x, y), w wide, running clockwise on screen (y down) or the other way.
Contour Square(float x, float y, float w, bool clockwise) {
  Contour c{{x, y}, {x + w, y}, {x + w, y + w}, {x, y + w}};
  if (!clockwise) std::swap(c[1], c[3]);
  return c;
}

TEST(ContourWindings, ContoursAreSolidOrHolesAsTheFillRuleSays) {
  struct Case {
    const char* name;
    std::vector<Contour> contours;
    std::vector<bool> winding, evenOdd;
  };
  const Case cases[] = {
      {"one contour either way round is solid", {Square(0, 0, 10, false)}, {true}, {true}},
      {"a hole running the other way", {Square(0, 0, 10, true), Square(2, 2, 6, false)}, {true, false}, {true, false}},
      {"a nested contour running the same way fills under non-zero",
       {Square(0, 0, 10, true), Square(2, 2, 6, true)},
       {true, true},
       {true, false}},
      {"three levels, the middle reversed",
       {Square(0, 0, 30, false), Square(5, 5, 20, true), Square(10, 10, 10, false)},
       {true, false, true},
       {true, false, true}},
      {"apart, opposite ways: both solid",
       {Square(0, 0, 10, true), Square(20, 0, 10, false)},
       {true, true},
       {true, true}},
      {"a hole inside the second of two shapes",
       {Square(0, 0, 10, true), Square(20, 0, 10, false), Square(22, 2, 6, true)},
       {true, true, false},
       {true, true, false}},
      {"a line (two points) contains nothing",
       {{{0, 0}, {30, 30}}, Square(5, 5, 10, true)},
       {true, true},
       {true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SolidContours(c.contours, EFillRule::Winding), c.winding);
    EXPECT_EQ(SolidContours(c.contours, EFillRule::EvenOdd), c.evenOdd);
  }
}

}  // namespace
