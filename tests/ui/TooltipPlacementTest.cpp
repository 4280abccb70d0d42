// Tooltips in the laid-out editor stand by the pointer: over the value strip and the graph,
// whose tooltips change with the cell or part under the pointer, the new text moves to
// where the pointer is.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "IGraphics.h"
#include "LayoutGeometry.h"
#include "UIText.h"

namespace {

using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;
using namespace orvelui;
using TooltipPlacement = orveltest::EditorFixture;

// A tooltip's text as one line (it is drawn wrapped).
std::string Unwrapped(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

TEST_F(TooltipPlacement, ATextThatChangesUnderThePointerStandsByIt) {
  struct Point {
    float x, y;
  };
  struct Journey {
    const char* what;
    Point rest;                // where the first tooltip shows
    std::vector<Point> moves;  // the last is where the second text shows
    int firstText, secondText;
  };
  const float stripY = layout::kValueStripRect.MH();
  const Journey journeys[] = {
      {"value strip, M cell to LIM cell", {40, stripY}, {{150, stripY}, {300, stripY}, {450, stripY}, {580, stripY}},
       32, 37},
      {"graph to its tabs", {300, 250}, {{280, 200}, {250, 152}}, 30, 31},
  };
  Open();
  for (const Journey& j : journeys) {
    SCOPED_TRACE(j.what);
    Move(10, 480, IMouseMod());  // the background: no tooltip
    Move(j.rest.x, j.rest.y, IMouseMod());
    clock.AdvanceNs(IGraphics::kTooltipDelayNs);
    UI().OnFrameTick();
    std::vector<DrawCall> tips = Only(Frame(), EDrawOp::Tooltip);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(Unwrapped(tips[0].text), UIStr(j.firstText));
    const IRECT first = tips[0].rect;

    for (const Point& p : j.moves) {
      Move(p.x, p.y, IMouseMod());
      Frame();
    }
    clock.AdvanceNs(IGraphics::kTooltipDelayNs);
    UI().OnFrameTick();
    tips = Only(Frame(), EDrawOp::Tooltip);
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(Unwrapped(tips[0].text), UIStr(j.secondText));
    const IRECT& r = tips[0].rect;
    const Point& at = j.moves.back();
    EXPECT_FLOAT_EQ(r.T, at.y + 20.0f);  // right under the pointer
    // Beside the pointer, moved left only as far as the window's edge asks.
    EXPECT_FLOAT_EQ(r.L, std::min(at.x + 10.0f, static_cast<float>(kEditorWidth) - r.W()));
    EXPECT_LE(r.L, at.x + 10.0f);
    EXPECT_GE(r.R, at.x);
    EXPECT_GE(r.L, 0.0f);
    EXPECT_LE(r.R, static_cast<float>(kEditorWidth));
    EXPECT_NE(r, first);
  }
}

}  // namespace
