// The shapes of the SVG subset: outlines in absolute document coordinates, paints, and the
// malformed documents that are refused.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ISVG.h"

namespace {

using iplug::igraphics::ESVGCommand;
using iplug::igraphics::IColor;
using iplug::igraphics::SVGCommand;
using iplug::igraphics::SVGDocument;

constexpr float kK = 0.5522847498f;  // a quarter circle's control distance per unit radius

SVGCommand Move(float x, float y) { return {ESVGCommand::Move, {x, y}}; }
SVGCommand Line(float x, float y) { return {ESVGCommand::Line, {x, y}}; }
SVGCommand Quad(float cx, float cy, float x, float y) { return {ESVGCommand::Quad, {cx, cy, x, y}}; }
SVGCommand Cubic(float x1, float y1, float x2, float y2, float x, float y) {
  return {ESVGCommand::Cubic, {x1, y1, x2, y2, x, y}};
}
SVGCommand Close() { return {ESVGCommand::Close, {}}; }

std::string Doc(const std::string& body, const std::string& rootAttributes = "") {
  return R"(<svg viewBox="0 0 100 50" width="200" height="100")" + rootAttributes + ">" + body + "</svg>";
}

TEST(SVGShapes, EachElementBecomesAnAbsoluteOutline) {
  struct Case {
    const char* name;
    std::string body;
    std::vector<SVGCommand> path;
  };
  const Case cases[] = {
      {"circle: four quarter arcs from its rightmost point",
       R"(<circle cx="10" cy="20" r="4"/>)",
       {Move(14, 20), Cubic(14, 20 + 4 * kK, 10 + 4 * kK, 24, 10, 24), Cubic(10 - 4 * kK, 24, 6, 20 + 4 * kK, 6, 20),
        Cubic(6, 20 - 4 * kK, 10 - 4 * kK, 16, 10, 16), Cubic(10 + 4 * kK, 16, 14, 20 - 4 * kK, 14, 20), Close()}},
      {"rect",
       R"(<rect x="1" y="2" width="30" height="4"/>)",
       {Move(1, 2), Line(31, 2), Line(31, 6), Line(1, 6), Close()}},
      {"polygon with commas and blanks",
       R"(<polygon points="0,0 10,0
         5 , 8"/>)",
       {Move(0, 0), Line(10, 0), Line(5, 8), Close()}},
      {"absolute path",
       R"(<path d="M1 2 L3 4 H5 V6 C7 8 9 10 11 12 Q13 14 15 16 Z"/>)",
       {Move(1, 2), Line(3, 4), Line(5, 4), Line(5, 6), Cubic(7, 8, 9, 10, 11, 12), Quad(13, 14, 15, 16), Close()}},
      {"relative path",
       R"(<path d="m1 2 l3 4 h5 v6 c1 1 2 2 3 3 q1 0 2 2 z"/>)",
       {Move(1, 2), Line(4, 6), Line(9, 6), Line(9, 12), Cubic(10, 13, 11, 14, 12, 15), Quad(13, 15, 14, 17), Close()}},
      {"implicit repetition: pairs after a move are lines",
       R"(<path d="M0,0 10,0 10,10zm5 5 1 1"/>)",
       {Move(0, 0), Line(10, 0), Line(10, 10), Close(), Move(5, 5), Line(6, 6)}},
      {"relative after close starts at the subpath's start",
       R"(<path d="M10 10 l5 0 z l0 5"/>)",
       {Move(10, 10), Line(15, 10), Close(), Line(10, 15)}},
      {"compact numbers", R"(<path d="M.5-1.5L1e1.25-2-3"/>)", {Move(0.5f, -1.5f), Line(10, 0.25f), Line(-2, -3)}},
      {"numbers too small for a float are 0", R"(<path d="M1e-50 2L3-1e-99999999999999999999"/>)",
       {Move(0, 2), Line(3, 0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto doc = SVGDocument::Parse(Doc(c.body), "px", 72.0f);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->mShapes.size(), 1u);
    const std::vector<SVGCommand>& path = doc->mShapes[0].mPath;
    ASSERT_EQ(path.size(), c.path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(path[i].mKind, c.path[i].mKind);
      for (std::size_t k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(path[i].mPoints[k], c.path[i].mPoints[k]);
    }
  }
}

TEST(SVGShapes, PaintsComeFromTheElementOverTheRootOverBlackFillWithoutStroke) {
  const IColor black(255, 0, 0, 0), orange(255, 0xF9, 0x73, 0x16), dark(255, 0x1a, 0x1a, 0x24);
  struct Case {
    const char* name;
    std::string root, element;
    std::optional<IColor> fill, stroke;
    float strokeWidth;
  };
  const Case cases[] = {
      {"defaults", "", "", black, std::nullopt, 1.0f},
      {"element paints", "", R"( fill="none" stroke="#F97316" stroke-width="2.5")", std::nullopt, orange, 2.5f},
      {"fill colour", "", R"( fill="#1a1a24")", dark, std::nullopt, 1.0f},
      {"root defaults", R"( fill="none" stroke="#f97316" stroke-width="3")", "", std::nullopt, orange, 3.0f},
      {"element over root", R"( fill="none" stroke="#f97316")", R"( fill="#1A1A24" stroke="none")", dark, std::nullopt,
       1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto doc = SVGDocument::Parse(Doc("<circle r=\"5\"" + c.element + "/>", c.root), "px", 72.0f);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->mShapes.size(), 1u);
    EXPECT_EQ(doc->mShapes[0].mFill, c.fill);
    EXPECT_EQ(doc->mShapes[0].mStroke, c.stroke);
    EXPECT_FLOAT_EQ(doc->mShapes[0].mStrokeWidth, c.strokeWidth);
  }
}

TEST(SVGShapes, OtherMarkupIsSkippedAndEmptyShapesDrawNothing) {
  const auto doc = SVGDocument::Parse(Doc(R"(<!-- <rect width="9" height="9"/> --><title>logo</title>
      <g><circle r="0"/><rect width="0" height="5"/><polygon points=""/><path d=""/><ellipse rx="3" ry="2"/>
      <![CDATA[ <rect width="9" height="9"/> ]]><rect x="1" y="1" width="2" height="2"/></g>)"),
                                      "px", 72.0f);
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->mShapes.size(), 1u);
  EXPECT_EQ(doc->mShapes[0].mPath.front(), Move(1, 1));
  EXPECT_EQ(doc->mWidth, 200.0f);
  EXPECT_EQ(doc->mViewBox.R, 100.0f);
}

TEST(SVGShapes, AMalformedShapeRefusesTheDocument) {
  const char* const bodies[] = {
      R"(<circle r="-1"/>)",
      R"(<circle r="5px"/>)",
      R"(<circle r="5" fill="red"/>)",
      R"(<circle r="5" fill="#12345"/>)",
      R"(<circle r="5" stroke="#12345g"/>)",
      R"(<circle r="5" stroke-width="-2"/>)",
      R"(<rect width="-3" height="2"/>)",
      R"(<polygon points="1 2 3"/>)",
      R"(<path d="L1 2"/>)",
      R"(<path d="M1 2 A3 3 0 0 1 5 5"/>)",
      R"(<path d="M1 2 L3"/>)",
      R"(<path d="M1 2 Z 3 4"/>)",
      R"(<path d="M1 2 L+-3 4"/>)",
      R"(<path d="M1 2 Linf 4"/>)",
      R"(<circle r="5)",
      R"(<circle r="5"/><!-- unterminated)",
  };
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    EXPECT_EQ(SVGDocument::Parse(Doc(body), "px", 72.0f), nullptr);
  }
  EXPECT_EQ(SVGDocument::Parse(Doc("", R"( fill="blue")"), "px", 72.0f), nullptr);
}

TEST(SVGShapes, NumbersThatOverflowOnceAddedOrScaledRefuseTheDocument) {
  const char* const roots[] = {
      R"(<svg viewBox="3e38 0 3e38 10">)",               // right edge at infinity
      R"(<svg viewBox="1e30 0 1 10" width="10">)",       // a width lost against its origin
      R"(<svg viewBox="0 0 1e-30 10" width="3e38" height="10">)",  // a scale onto the size that overflows
      R"(<svg viewBox="0 0 3e38 10" width="1e-30" height="10">)",  // and one that vanishes
      R"(<svg width="3e38in" height="10">)",             // a size that overflows in pixels
  };
  for (const char* root : roots) {
    SCOPED_TRACE(root);
    EXPECT_EQ(SVGDocument::Parse(std::string(root) + "<rect width=\"1\" height=\"1\"/></svg>", "px", 72.0f), nullptr);
  }
  const char* const bodies[] = {
      R"(<circle cx="3e38" cy="0" r="3e38"/>)",     // an edge at infinity
      R"(<rect x="-3e38" width="3e38" height="1" y="0"/><rect x="3e38" width="3e38" height="1"/>)",
      R"(<path d="M3e38 0 l3e38 0"/>)",             // relative steps that add up to infinity
      R"(<path d="M0 0 c0 0 0 0 3e38 0 3e38 0 3e38 0 3e38 0"/>)",
      R"(<polygon points="-3e38 0 3e38 0 0 1"/>)",  // finite, but not once mapped into the image
      R"(<circle r="1" stroke-width="3e38"/>)",     // a stroke width that overflows when scaled
  };
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    EXPECT_EQ(SVGDocument::Parse(Doc(body), "px", 72.0f), nullptr);
  }
  // Large numbers that stay finite are fine.
  const auto large = SVGDocument::Parse(
      R"(<svg viewBox="-1e30 -1e30 2e30 2e30" width="100" height="100"><circle r="1e30"/></svg>)", "px", 72.0f);
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(large->mShapes.size(), 1u);
}

}  // namespace
