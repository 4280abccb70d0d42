// The value strip: the half-open cell lookup on the full pitch, the six value formats and
// colours, a press that flips a curve and redraws the graph at once, and the tooltips.
#include <gtest/gtest.h>

#include <limits>

#include "ControlFixture.h"
#include "OrvelGraph.h"
#include "OrvelValueStrip.h"
#include "Palette.h"
#include "StripCells.h"

namespace {

using iplug::igraphics::EDrawOp;
using iplug::igraphics::IMouseMod;
using iplug::igraphics::IRECT;

const IRECT kStripRect(14, 46, 608, 80);  // the editor's layout: cells of 99
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class ValueStrip : public orveltest::ControlFixture {
 protected:
  ValueStrip() {
    graph = Attach(new orvelui::OrvelGraph(IRECT(64, 144, 560, 342), history, plug->GetEngine()), orvelui::kTagGraph);
    strip = Attach(new orvelui::OrvelValueStrip(kStripRect, history), orvelui::kTagValueStrip);
  }
  void ClickAt(float x, float y) {
    clock.AdvanceMs(1000);  // never a double-click
    graphics.OnMouseDown(x, y, IMouseMod(true));
    graphics.OnMouseUp(x, y, IMouseMod(true));
  }
  orvelui::OrvelGraph* graph = nullptr;
  orvelui::OrvelValueStrip* strip = nullptr;
};

TEST_F(ValueStrip, CellsAreFoundOnTheFullPitchInAHalfOpenRectangle) {
  struct Case {
    float x, y;
    int cell;
  };
  const Case cases[] = {
      {14, 46, 0},    {111, 60, 0},  {113, 60, 1},   // the gap right of box 0 (111 = x1 - 2) is cell 0's
      {509, 60, 5},   {607.9f, 79.9f, 5}, {608, 60, -1}, {300, 80, -1},
      {13.9f, 60, -1}, {300, 45.9f, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(strip->CellAt(c.x, c.y), c.cell) << c.x << ", " << c.y;
  const orvelui::OrvelValueStrip empty(IRECT(), history);
  EXPECT_EQ(empty.CellAt(0.0f, 0.0f), -1);
}

TEST(StripCells, ValueFormatsFollowTheirFloorsAndSigns) {
  struct Case {
    orvelui::NumberText (*format)(float);
    float v;
    const char* text;
  };
  const Case cases[] = {
      {orvelui::LoudnessText, -70.0f, "-inf"}, {orvelui::LoudnessText, -69.0f, "-inf"},
      {orvelui::LoudnessText, -68.96f, "-69.0"}, {orvelui::LoudnessText, -14.04f, "-14.0"},
      {orvelui::LoudnessText, 2.0f, "2.0"},      {orvelui::LoudnessText, kNaN, "-inf"},
      {orvelui::LoudnessText, kInf, "-inf"},     {orvelui::FaderText, 3.24f, "+3.2"},
      {orvelui::FaderText, 0.04f, "+0.0"},       {orvelui::FaderText, -0.04f, "-0.0"},
      {orvelui::FaderText, 0.0f, "0.0"},         {orvelui::FaderText, -12.5f, "-12.5"},
      {orvelui::FaderText, -70.0f, "-inf"},      {orvelui::FaderText, kNaN, "-inf"},
      {orvelui::LimiterText, -0.05f, "0.0"},     {orvelui::LimiterText, -0.2f, "-0.2"},
      {orvelui::LimiterText, -0.3f, "-0.3"},     {orvelui::LimiterText, -1.0f, "-1.0"},
      {orvelui::LimiterText, -60.0f, "-60.0"},   {orvelui::LimiterText, 0.0f, "0.0"},
      {orvelui::LimiterText, kNaN, "-60.0"},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.format(c.v).Get(), c.text) << c.v;
}

TEST_F(ValueStrip, ColoursFollowTheCurveFlagsAndTheLimitersWarning) {
  history.mMomentary = -70.0f;
  EXPECT_STREQ(orvelui::MakeStripCell(history, 0).value.Get(), "-inf");
  EXPECT_EQ(orvelui::MakeStripCell(history, 0).valueColor, orvelui::kColorMomentary);
  history.mShowMomentary = false;
  EXPECT_EQ(orvelui::MakeStripCell(history, 0).valueColor, orvelui::kColorTextDim);
  EXPECT_EQ(orvelui::MakeStripCell(history, 0).labelColor, orvelui::kColorTextDim);
  EXPECT_EQ(orvelui::MakeStripCell(history, 4).valueColor, orvelui::kColorFader);
  EXPECT_EQ(orvelui::MakeStripCell(history, 2).valueColor, orvelui::kColorIntegrated);

  struct Case {
    float gr;
    const char* text;
    iplug::igraphics::IColor color;
  };
  for (const Case& c : {Case{-0.05f, "0.0", orvelui::kColorTextDim}, Case{-0.2f, "-0.2", orvelui::kColorTextDim},
                        Case{-0.3f, "-0.3", orvelui::kColorTextDim}, Case{-1.0f, "-1.0", orvelui::kColorWarn}}) {
    history.mLimiterGrDb = c.gr;
    const orvelui::StripCell lim = orvelui::MakeStripCell(history, 5);
    EXPECT_STREQ(lim.value.Get(), c.text);
    EXPECT_EQ(lim.valueColor, c.color) << c.gr;
    EXPECT_EQ(lim.labelColor, orvelui::kColorText);
    EXPECT_FALSE(lim.switchable);
  }
}

TEST_F(ValueStrip, EachCellDrawsItsBoxLabelValueAndUnderline) {
  history.mFaderDb = 3.24f;
  history.mShowShort = false;
  graph->Hide(true);  // its tabs and legend have texts of their own
  Frame();
  const std::vector<iplug::igraphics::DrawCall> boxes = backend->CallsOf(EDrawOp::FillRoundRect);
  int cellBoxes = 0;
  for (const auto& b : boxes) {
    if (b.color != orvelui::kColorPanel) continue;
    EXPECT_EQ(b.rect, IRECT(14.0f + 99.0f * static_cast<float>(cellBoxes), 46, 14.0f + 99.0f * static_cast<float>(cellBoxes) + 95.0f, 80));
    ++cellBoxes;
  }
  EXPECT_EQ(cellBoxes, 6);
  const auto fader = TextCall("+3.2");
  EXPECT_EQ(fader.rect, IRECT(410, 55, 505, 77));
  EXPECT_EQ(fader.size, 16.8f);
  EXPECT_EQ(TextCall("FADER").rect, IRECT(416, 48, 503, 60));
  EXPECT_EQ(TextCall("LIM").color, orvelui::kColorText);
  int outlined = 0;
  for (const auto& u : backend->CallsOf(EDrawOp::DrawRoundRect)) {
    if (u.color != iplug::igraphics::IColor(255, 51, 51, 51)) continue;
    EXPECT_EQ(u.rect, IRECT(119, 75, 202, 77.5f));
    EXPECT_FLOAT_EQ(u.thickness, 0.8f);
    ++outlined;
  }
  EXPECT_EQ(outlined, 1);
}

TEST_F(ValueStrip, APressFlipsItsCurveAndRedrawsTheGraphAtOnce) {
  Frame();
  ClickAt(111.0f, 60.0f);  // in the gap right of the M box
  EXPECT_FALSE(history.mShowMomentary);
  EXPECT_TRUE(strip->IsDirty());
  EXPECT_TRUE(graph->IsDirty());
  Frame();
  ClickAt(50.0f, 60.0f);
  EXPECT_TRUE(history.mShowMomentary);  // two presses restore it
  EXPECT_TRUE(graph->IsDirty());

  Frame();
  ClickAt(450.0f, 60.0f);
  EXPECT_FALSE(history.mShowFader);
  Frame();
  ClickAt(550.0f, 60.0f);  // LIM switches nothing
  EXPECT_FALSE(graph->IsDirty());
  EXPECT_TRUE(history.mShowMomentary && history.mShowShort && history.mShowIntegrated && history.mShowCustom);
  EXPECT_FALSE(history.mShowFader);
}

TEST_F(ValueStrip, AQuickDoubleClickFlipsTheCurveOnlyOnce) {
  graphics.OnMouseDown(250.0f, 60.0f, IMouseMod(true));
  graphics.OnMouseUp(250.0f, 60.0f, IMouseMod(true));
  clock.AdvanceMs(100);
  graphics.OnMouseDown(250.0f, 60.0f, IMouseMod(true));
  graphics.OnMouseUp(250.0f, 60.0f, IMouseMod(true));
  EXPECT_FALSE(history.mShowIntegrated);
}

TEST_F(ValueStrip, TheTooltipIsTheCellsOwnAndNoneOutsideTheCells) {
  const orvelui::EUIText ids[] = {orvelui::kTextStripMomentaryTip,  orvelui::kTextStripShortTermTip,
                                  orvelui::kTextStripIntegratedTip, orvelui::kTextStripCustomTip,
                                  orvelui::kTextStripFaderTip,      orvelui::kTextStripLimiterTip};
  for (int c = 0; c < 6; ++c) {
    graphics.OnMouseMove(20.0f + 99.0f * static_cast<float>(c), 60.0f, IMouseMod());
    EXPECT_STREQ(strip->GetTooltip(), orvelui::UIStr(ids[c])) << c;
  }
  strip->OnMouseOver(700.0f, 60.0f, IMouseMod());
  EXPECT_STREQ(strip->GetTooltip(), "");
}

}  // namespace
