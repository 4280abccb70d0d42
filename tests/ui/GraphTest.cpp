// The history graph: its geometry in the editor's layout (scales, tabs, time and frequency
// axes), its curves across the history ring's wrap with the dash pattern tied to the ticks,
// what each view draws, and the tab strip's clicks and tooltips.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ControlFixture.h"
#include "GraphCurve.h"
#include "GraphGeometry.h"
#include "GraphParts.h"
#include "LabelSpace.h"
#include "LoudnessEngine.h"
#include "OrvelGraph.h"
#include "Palette.h"

namespace {

using iplug::igraphics::DrawCall;
using iplug::igraphics::EDrawOp;
using iplug::igraphics::IRECT;
using orvelui::GraphGeometry;

const IRECT kGraphRect(64, 144, 560, 342);  // the editor's layout
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(GraphGeometry, ThePlotScalesAndAxesOfTheEditorsLayout) {
  const GraphGeometry geo(kGraphRect);
  EXPECT_EQ(geo.Plot(), IRECT(96, 146, 558, 328));  // 462 by 182
  EXPECT_EQ(geo.MaxPoints(), 462);
  EXPECT_EQ(geo.ShownSeconds(30), 15);  // 461 ticks back at 30 per second
  EXPECT_FLOAT_EQ(geo.PointX(0), 557.0f);
  EXPECT_FLOAT_EQ(geo.PointX(461), 96.0f);

  struct Case {
    orvelui::GraphScale scale;
    float v, y;
  };
  const Case cases[] = {
      {orvelui::kLoudnessScale, -14.0f, 328.0f - 46.0f / 66.0f * 182.0f},
      {orvelui::kLoudnessScale, 6.0f, 146.0f},
      {orvelui::kLoudnessScale, 7.0f, 146.0f},     // beyond the scale: at its edge
      {orvelui::kLoudnessScale, -61.0f, 328.0f},
      {orvelui::kLoudnessScale, kNaN, 328.0f},     // not a number: the floor
      {orvelui::kLoudnessScale, kInf, 328.0f},
      {orvelui::kLoudnessScale, -kInf, 328.0f},
      {orvelui::kFaderScale, 0.0f, 237.0f},
      {orvelui::kFaderScale, 30.0f, 146.0f},
      {orvelui::kFaderScale, -12.0f, 328.0f - 12.0f / 48.0f * 182.0f},
      {orvelui::kSpectrumScale, -100.0f, 328.0f},  // no signal: the bottom edge
      {orvelui::kSpectrumScale, 3.0f, 146.0f},
      {orvelui::kSpectrumScale, -45.0f, 237.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(geo.Y(c.scale, c.v), c.y, 1e-3f) << c.v;

  EXPECT_NEAR(geo.FrequencyX(20.0f), 96.0f, 1e-3f);
  EXPECT_NEAR(geo.FrequencyX(20000.0f), 558.0f, 1e-3f);
  EXPECT_NEAR(geo.FrequencyX(1000.0f), 96.0f + 462.0f * std::log(50.0f) / std::log(1000.0f), 1e-3f);
  EXPECT_FLOAT_EQ(geo.CellX(0, 96), 96.0f);
  EXPECT_FLOAT_EQ(geo.CellX(95, 96), 558.0f);
}

TEST(GraphGeometry, TheTabStripIsHalfOpenAroundItsThreeTabs) {
  const GraphGeometry geo(kGraphRect);
  const float x0 = 210.0f, top = 148.0f, bottom = 161.0f;  // centred on the plot, T + 4 to T + 17
  EXPECT_EQ(geo.TabStrip(), IRECT(x0, top, x0 + 234.0f, bottom));
  EXPECT_EQ(geo.Tab(1), IRECT(x0 + 78.0f, top, x0 + 156.0f, bottom));
  struct Case {
    float x, y;
    int tab;
  };
  const Case cases[] = {
      {x0, top, 0},           {x0 + 77.9f, 155, 0}, {x0 + 78.0f, 155, 1}, {x0 + 156.0f, 155, 2},
      {x0 + 233.9f, 155, 2},  {x0 + 234.0f, 155, -1}, {x0 - 0.1f, 155, -1}, {x0 + 10, bottom, -1},
      {x0 + 10, top - 0.1f, -1}, {x0 + 10, bottom - 0.1f, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(geo.TabAt(c.x, c.y), c.tab) << c.x << ", " << c.y;
}

TEST(GraphGeometry, AStoredViewOutsideTheThreeIsDrawnAsLoudness) {
  EXPECT_EQ(orvelui::DrawnView(0), orvelui::kViewLoudness);
  EXPECT_EQ(orvelui::DrawnView(1), orvelui::kViewFader);
  EXPECT_EQ(orvelui::DrawnView(2), orvelui::kViewSpectrum);
  for (int v : {-1, 3, 1000}) EXPECT_EQ(orvelui::DrawnView(v), orvelui::kViewLoudness) << v;
}

TEST(GraphLabels, MeasuredSecondsAreWholeAndZeroWithoutSamplesOrRate) {
  EXPECT_EQ(orvelui::MeasuredSeconds(0, 48000.0), 0);
  EXPECT_EQ(orvelui::MeasuredSeconds(480000, 0.0), 0);
  EXPECT_EQ(orvelui::MeasuredSeconds(-480000, 48000.0), 0);
  EXPECT_EQ(orvelui::MeasuredSeconds(480000, std::nan("")), 0);
  EXPECT_EQ(orvelui::MeasuredSeconds(3725LL * 48000 + 47999, 48000.0), 3725);
  EXPECT_EQ(orvelui::MeasuredSeconds(std::numeric_limits<std::int64_t>::max(), 1e-300), 1'000'000'000'000'000LL);
}

TEST(GraphCurve, TheDashPatternBelongsToTheTicksThatWroteThePoints) {
  // Segment i is lit when tick tickCount - 1 - i is in the first half of its 12.
  EXPECT_TRUE(orvelui::DashLit(100, 1));    // tick 98: 98 mod 12 = 2
  EXPECT_FALSE(orvelui::DashLit(100, 4));   // tick 95: 11
  EXPECT_FALSE(orvelui::DashLit(100, 8));   // tick 91: 7
  EXPECT_TRUE(orvelui::DashLit(100, 13));   // tick 86: 2
  EXPECT_FALSE(orvelui::DashLit(0, 5));     // tick -6: remainder 6, off
  EXPECT_TRUE(orvelui::DashLit(0, 7));      // tick -8: remainder 4, on
  // One tick later every point is one older: each segment keeps its state.
  for (std::int64_t t : {0LL, 1LL, 100LL, 12345LL})
    for (int i = 1; i < 40; ++i) EXPECT_EQ(orvelui::DashLit(t, i), orvelui::DashLit(t + 1, i + 1)) << t << " " << i;
}

// A recording context with a history whose ring has just wrapped: the newest point is in
// slot 1, the ones before it in slots 0, 1799, 1798...
class GraphCurveDrawing : public orveltest::ControlFixture {
 protected:
  GraphCurveDrawing() {
    history.mWriteIndex = 2;
    history.mFill = kHistoryPoints;
    history.mTickCount = 100;
    for (int s = 0; s < kHistoryPoints; ++s) history.mCurves[kCurveMomentary][s] = -50.0f;
    history.mCurves[kCurveMomentary][1] = -10.0f;
    history.mCurves[kCurveMomentary][0] = -20.0f;
    history.mCurves[kCurveMomentary][1799] = -30.0f;
    history.mCurves[kCurveMomentary][1798] = -40.0f;
  }
  std::vector<DrawCall> Draw(orvelui::ECurveStroke stroke, int n) {
    backend->Clear();
    orvelui::DrawCurve(graphics, geo, history, kCurveMomentary, n,
                       {orvelui::kColorMomentary, orvelui::kLoudnessScale, 1.5f, stroke});
    return backend->Calls();
  }
  const GraphGeometry geo{kGraphRect};
};

TEST_F(GraphCurveDrawing, ASolidCurveRunsFromTheNewestPointAtTheRightEdgeAcrossTheWrap) {
  const std::vector<DrawCall> calls = Draw(orvelui::ECurveStroke::Solid, 6);
  ASSERT_GE(calls.size(), 8u);  // clear, move, five lines, stroke (and the context's clear)
  EXPECT_EQ(calls[0].op, EDrawOp::PathClear);
  const float expected[] = {-10.0f, -20.0f, -30.0f, -40.0f, -50.0f, -50.0f};
  for (int i = 0; i < 6; ++i) {
    const DrawCall& c = calls[static_cast<std::size_t>(1 + i)];
    EXPECT_EQ(c.op, i == 0 ? EDrawOp::PathMoveTo : EDrawOp::PathLineTo);
    EXPECT_FLOAT_EQ(c.points[0], 557.0f - static_cast<float>(i));
    EXPECT_FLOAT_EQ(c.points[1], geo.Y(orvelui::kLoudnessScale, expected[i])) << i;
  }
  const DrawCall& stroke = calls[7];
  EXPECT_EQ(stroke.op, EDrawOp::PathStroke);
  EXPECT_EQ(stroke.pattern.GetStop(0).mColor, orvelui::kColorMomentary);
  EXPECT_FLOAT_EQ(stroke.thickness, 1.5f);
  EXPECT_EQ(stroke.stroke.mJoin, iplug::igraphics::ELineJoin::Miter);
  EXPECT_FLOAT_EQ(stroke.stroke.mMiterLimit, 10.0f);
  EXPECT_EQ(stroke.stroke.mCap, iplug::igraphics::ELineCap::Butt);
}

TEST_F(GraphCurveDrawing, ADashedCurveStrokesItsLitSegmentsAsOnePathWithARunPerDash) {
  const std::vector<DrawCall> calls = Draw(orvelui::ECurveStroke::Dashed, 30);
  std::vector<DrawCall> path;  // moves and lines, in order
  int strokes = 0;
  for (const DrawCall& c : calls) {
    if (c.op == EDrawOp::PathMoveTo || c.op == EDrawOp::PathLineTo) path.push_back(c);
    if (c.op != EDrawOp::PathStroke) continue;
    ++strokes;
    EXPECT_EQ(c.pattern.GetStop(0).mColor, orvelui::kColorMomentary);
    EXPECT_FLOAT_EQ(c.thickness, 1.5f);
  }
  EXPECT_EQ(strokes, 1);
  EXPECT_TRUE(backend->CallsOf(EDrawOp::DrawLine).empty());
  // Each lit segment i is a line to point i; a run of them starts with a move to point i - 1.
  std::size_t k = 0;
  for (int i = 1; i < 30; ++i) {
    if (!orvelui::DashLit(history.mTickCount, i)) continue;
    if (!orvelui::DashLit(history.mTickCount, i - 1) || i == 1) {
      ASSERT_LT(k, path.size());
      EXPECT_EQ(path[k].op, EDrawOp::PathMoveTo) << i;
      EXPECT_FLOAT_EQ(path[k++].points[0], 557.0f - static_cast<float>(i - 1));
    }
    ASSERT_LT(k, path.size());
    EXPECT_EQ(path[k].op, EDrawOp::PathLineTo) << i;
    EXPECT_FLOAT_EQ(path[k++].points[0], 557.0f - static_cast<float>(i));
  }
  EXPECT_EQ(k, path.size());
  // Ticks 98 to 96 write points 1 to 3 (lit), 95 to 90 the next six (dark), 89 to 84 lit.
  ASSERT_GE(path.size(), 6u);
  EXPECT_EQ(path[0].op, EDrawOp::PathMoveTo);
  EXPECT_FLOAT_EQ(path[0].points[0], 557.0f);
  EXPECT_FLOAT_EQ(path[3].points[0], 554.0f);
  EXPECT_EQ(path[4].op, EDrawOp::PathMoveTo);
  EXPECT_FLOAT_EQ(path[4].points[0], 548.0f);  // point 9, where the next run starts
  // Across the wrap: the run joins slot 0 (-20) to slot 1799 (-30).
  EXPECT_FLOAT_EQ(path[1].points[1], geo.Y(orvelui::kLoudnessScale, -20.0f));
  EXPECT_FLOAT_EQ(path[2].points[1], geo.Y(orvelui::kLoudnessScale, -30.0f));
}

class GraphControl : public orveltest::ControlFixture {
 protected:
  GraphControl() { graph = Attach(new orvelui::OrvelGraph(kGraphRect, history, plug->GetEngine()), orvelui::kTagGraph); }
  // Fills every curve with count points.
  void Fill(int count) {
    history.mFill = count;
    history.mWriteIndex = count % kHistoryPoints;
    history.mTickCount = count;
  }
  // The paths stroked and the lines drawn between the plot's clip and its release.
  std::vector<DrawCall> PlotCalls(EDrawOp op) {
    std::vector<DrawCall> out;
    bool inPlot = false;
    for (const DrawCall& c : Frame()) {
      if (c.op == EDrawOp::Clip) inPlot = !c.rect.Empty();
      if (inPlot && c.op == op) out.push_back(c);
    }
    return out;
  }
  static int CountOf(const std::vector<DrawCall>& calls, EDrawOp op) {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [op](const DrawCall& c) { return c.op == op; }));
  }
  orvelui::OrvelGraph* graph = nullptr;
  const GraphGeometry geo{kGraphRect};
};

TEST_F(GraphControl, CurvesNeedTwoPointsAndShowAtMostOnePerUnitOfWidth) {
  for (int fill : {0, 1}) {
    Fill(fill);
    EXPECT_TRUE(PlotCalls(EDrawOp::PathStroke).empty()) << fill;
    EXPECT_TRUE(Drew("LOUDNESS"));  // the rest is drawn
    EXPECT_TRUE(Drew("M"));
    EXPECT_TRUE(Drew("0:00"));
  }
  history.mShowShort = history.mShowIntegrated = history.mShowCustom = history.mShowFader = false;
  Fill(2);
  EXPECT_EQ(CountOf(PlotCalls(EDrawOp::PathLineTo), EDrawOp::PathLineTo), 1);
  Fill(kHistoryPoints);
  EXPECT_EQ(PlotCalls(EDrawOp::PathLineTo).size(), 461u);
  const std::vector<DrawCall> clips = backend->CallsOf(EDrawOp::Clip);
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_EQ(clips[0].rect, geo.Plot());
  EXPECT_TRUE(clips[1].rect.Empty());
}

TEST_F(GraphControl, TheLoudnessViewDrawsTheFaderUnderTheLoudnessCurvesAndItsScaleOnlyWhileShown) {
  Fill(100);
  const std::vector<DrawCall> strokes = PlotCalls(EDrawOp::PathStroke);
  ASSERT_EQ(strokes.size(), 5u);
  const iplug::igraphics::IColor order[] = {orvelui::kColorFader, orvelui::kColorCustom, orvelui::kColorIntegrated,
                                            orvelui::kColorShort, orvelui::kColorMomentary};
  for (std::size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(strokes[k].pattern.GetStop(0).mColor, order[k]) << k;
    EXPECT_FLOAT_EQ(strokes[k].thickness, k == 0 ? 1.2f : 1.5f) << k;
  }
  EXPECT_TRUE(Drew("+24"));  // the fader scale
  EXPECT_EQ(TextCall("+24").color, orvelui::kColorFader.WithAlpha(82));
  EXPECT_EQ(TextCall("0").color, orvelui::kColorAccent.WithAlpha(153));  // the loudness grid's 0

  history.mShowFader = false;
  EXPECT_EQ(PlotCalls(EDrawOp::PathStroke).size(), 4u);
  EXPECT_FALSE(Drew("+24"));
}

TEST_F(GraphControl, WithAllFiveCurvesOffTheLegendIsDimAndNoCurveOrFaderScaleIsDrawn) {
  Fill(kHistoryPoints);
  history.mShowMomentary = history.mShowShort = history.mShowIntegrated = history.mShowCustom = false;
  history.mShowFader = false;
  EXPECT_TRUE(PlotCalls(EDrawOp::PathStroke).empty());
  EXPECT_FALSE(Drew("+24"));
  for (const char* letter : {"M", "S", "I", "C", "F"})
    EXPECT_EQ(TextCall(letter).color, orvelui::kColorTextDim.WithAlpha(153)) << letter;
  const std::vector<DrawCall> fills = backend->CallsOf(EDrawOp::FillRect);
  ASSERT_EQ(fills.size(), 5u);  // the swatches
  for (const DrawCall& f : fills) EXPECT_EQ(f.color, orvelui::kColorTextDim.WithAlpha(128));
}

TEST_F(GraphControl, TheTargetLineAndLabelFollowTheTargetParameter) {
  SetParam(kParamTargetLufs, -14.0);
  Frame();
  const float y = geo.Y(orvelui::kLoudnessScale, -14.0f);
  const DrawCall label = TextCall("-14.0 LUFS");
  EXPECT_EQ(label.rect, IRECT(502, y - 10.0f, 557, y));
  EXPECT_EQ(label.font, "Roboto-Bold");
  // The dashes: one path of 47 (x = 96, 106 ... 556), 6 on and 4 off, stroked once.
  const std::vector<DrawCall> moves = backend->CallsOf(EDrawOp::PathMoveTo);
  const std::vector<DrawCall> lines = backend->CallsOf(EDrawOp::PathLineTo);
  ASSERT_EQ(moves.size(), 47u);
  ASSERT_EQ(lines.size(), 47u);
  for (std::size_t k = 0; k < moves.size(); ++k) {
    EXPECT_FLOAT_EQ(moves[k].points[0], 96.0f + 10.0f * static_cast<float>(k));
    EXPECT_FLOAT_EQ(lines[k].points[0], std::min(moves[k].points[0] + 6.0f, 558.0f));
    EXPECT_FLOAT_EQ(moves[k].points[1], y);
    EXPECT_FLOAT_EQ(lines[k].points[1], y);
  }
  const std::vector<DrawCall> strokes = backend->CallsOf(EDrawOp::PathStroke);
  ASSERT_EQ(strokes.size(), 1u);  // no curves in an empty history
  EXPECT_EQ(strokes[0].pattern.GetStop(0).mColor, orvelui::kColorAccent.WithAlpha(128));
  EXPECT_FLOAT_EQ(strokes[0].thickness, 1.0f);
}

// The box the framework measures for a drawn text: its width by its size, aligned as drawn.
IRECT MeasuredBox(iplug::igraphics::IGraphics& g, const DrawCall& c) {
  IRECT box = c.rect;
  g.MeasureText(iplug::igraphics::IText(c.size, c.color, c.font.c_str(), c.align, c.valign), c.text.c_str(), box);
  return box;
}

bool Overlap(const IRECT& a, const IRECT& b) { return a.L < b.R && b.L < a.R && a.T < b.B && b.T < a.B; }

using LabelSpaceDrawing = orveltest::ControlFixture;

TEST_F(LabelSpaceDrawing, ALabelIsLeftOutOnlyWhereItsMeasuredBoxOverlapsAKeptOne) {
  ASSERT_TRUE(graphics.LoadFont(orvelui::kFontRegular, orvelui::kFontRegularFile));
  using iplug::igraphics::EAlign;
  using iplug::igraphics::IText;
  const IText right(10.0f, {}, orvelui::kFontRegular, EAlign::Far);
  const IText left(10.0f, {}, orvelui::kFontRegular, EAlign::Near);
  orvelui::LabelSpace labels;
  backend->Clear();
  labels.DrawKept(graphics, right, "kept", IRECT(0, 0, 100, 10));  // box: 100 - width to 100, 0 to 10
  labels.DrawKept(graphics, right, "", IRECT(0, 20, 100, 30));     // nothing drawn, nothing kept
  struct Case {
    IText style;
    IRECT bounds;
    bool drawn;
  };
  const Case cases[] = {
      {right, IRECT(0, 10, 100, 20), true},          // touches the kept box from below
      {right, IRECT(0, 9.9f, 100, 19.9f), false},    // a hair over it
      {right, IRECT(0, -9.9f, 100, 0.1f), false},    // from above
      {left, IRECT(0, 5, 100, 15), true},            // beside it on the same line
      {right, IRECT(0, 5, 90, 15), false},           // its right end under the kept text
      {right, IRECT(0, 20, 100, 30), true},          // where the empty text was not kept
  };
  for (const Case& c : cases) {
    backend->Clear();
    labels.DrawIfClear(graphics, c.style, "mark", c.bounds);
    EXPECT_EQ(backend->CallsOf(EDrawOp::Text).size(), c.drawn ? 1u : 0u) << c.bounds.T << " " << c.bounds.R;
  }
}

TEST_F(GraphControl, AFaderScaleMarkThatWouldOverlapTheTargetOrATimeLabelIsLeftOut) {
  ASSERT_TRUE(graphics.LoadFont(orvelui::kFontRegular, orvelui::kFontRegularFile));
  ASSERT_TRUE(graphics.LoadFont(orvelui::kFontBold, orvelui::kFontBoldFile));
  Fill(100);
  // The marks drawn, top to bottom. "-24" always sits on "now" at the bottom right.
  struct Case {
    double target;
    std::vector<std::string> marks;
  };
  const Case cases[] = {
      {-14.0, {"+24", "0", "-12"}},  // the default: "+12" would sit on "-14.0 LUFS"
      {-12.0, {"+24", "0", "-12"}},
      {-9.0, {"+24", "+12", "0", "-12"}},  // the label just clears "+12"
      {-16.0, {"+24", "+12", "0", "-12"}},
      {-23.0, {"+24", "+12", "0", "-12"}},
      {-30.0, {"+24", "+12", "-12"}},
      {-45.0, {"+24", "+12", "0"}},
      {-60.0, {"+24", "+12", "0", "-12"}},
      {0.0, {"+24", "+12", "0", "-12"}},
  };
  for (const Case& c : cases) {
    SetParam(kParamTargetLufs, c.target);
    Frame();
    std::vector<std::string> marks;
    std::vector<IRECT> boxes;  // the target label, the time labels and the marks
    for (const DrawCall& t : backend->CallsOf(EDrawOp::Text)) {
      const bool mark = t.color.WithAlpha(255) == orvelui::kColorFader && t.size == 8.4f;  // not the legend's F
      if (mark) marks.push_back(t.text);
      if (mark || t.text.ends_with(" LUFS") || t.text == "now" || t.text == "-15s")
        boxes.push_back(MeasuredBox(graphics, t));
    }
    EXPECT_EQ(marks, c.marks) << c.target;
    ASSERT_EQ(boxes.size(), c.marks.size() + 3) << c.target;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_GT(boxes[i].W(), 0.0f);  // measured with the real fonts
      for (std::size_t k = i + 1; k < boxes.size(); ++k)
        EXPECT_FALSE(Overlap(boxes[i], boxes[k])) << c.target << ": texts " << i << " and " << k;
    }
  }
}

TEST_F(GraphControl, TheTimeLabelsPutNowAtTheRightEndAndTheShownSpanAtTheLeft) {
  Frame();
  const DrawCall now = TextCall("now");
  EXPECT_EQ(now.rect, IRECT(528, 329, 558, 341));
  EXPECT_EQ(now.align, iplug::igraphics::EAlign::Far);
  const DrawCall span = TextCall("-15s");
  EXPECT_EQ(span.rect, IRECT(96, 329, 126, 341));
  EXPECT_EQ(span.align, iplug::igraphics::EAlign::Near);

  history.mView = orvelui::kViewSpectrum;
  Frame();
  EXPECT_FALSE(Drew("now"));
  EXPECT_FALSE(Drew("-15s"));
  EXPECT_TRUE(Drew("1k"));
}

TEST_F(GraphControl, TheReadoutShowsTheTimeCountedIntoTheIntegratedMeasurement) {
  struct Case {
    std::int64_t samples;
    double rate;
    const char* text;
  };
  for (const Case& c : {Case{0, 48000.0, "0:00"}, Case{3725LL * 48000, 48000.0, "62:05"},
                        Case{3725LL * 48000, 0.0, "0:00"}, Case{90LL * 44100 + 100, 44100.0, "1:30"}}) {
    history.mMeasuredSamples = c.samples;
    history.mSampleRate = c.rate;
    Frame();
    const DrawCall readout = TextCall(c.text);
    EXPECT_EQ(readout.rect, IRECT(98, 148, 144, 159)) << c.text;
    EXPECT_TRUE(Drew("INT"));
  }
}

TEST_F(GraphControl, InModeSixTheFaderViewMarksTheIntegratedWindow) {
  SetParam(kParamMode, 6.0);
  history.mView = orvelui::kViewFader;
  Fill(200);
  Frame();
  // Bottom to top M, S, I, C: only the current window's curve solid and bold.
  std::vector<int> segments;  // lines per stroked path
  int lines = 0;
  std::vector<DrawCall> strokes;
  for (const DrawCall& c : backend->Calls()) {
    if (c.op == EDrawOp::PathLineTo) ++lines;
    if (c.op != EDrawOp::PathStroke) continue;
    strokes.push_back(c);
    segments.push_back(lines);
    lines = 0;
  }
  ASSERT_EQ(strokes.size(), 4u);
  const iplug::igraphics::IColor colors[] = {orvelui::kColorMomentary, orvelui::kColorShort,
                                             orvelui::kColorIntegrated, orvelui::kColorCustom};
  int lit = 0;
  for (int i = 1; i < 200; ++i) lit += orvelui::DashLit(history.mTickCount, i) ? 1 : 0;
  EXPECT_GT(lit, 90);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(strokes[k].pattern.GetStop(0).mColor, colors[k]) << k;
    EXPECT_FLOAT_EQ(strokes[k].thickness, k == 2 ? 1.9f : 1.2f) << k;
    EXPECT_EQ(segments[k], k == 2 ? 199 : lit) << k;  // solid: every segment; dashed: the lit ones
  }
  EXPECT_EQ(TextCall("I").font, "Roboto-Bold");
  for (const char* letter : {"M", "S", "C"}) EXPECT_EQ(TextCall(letter).font, "Roboto") << letter;
  EXPECT_FALSE(Drew("F"));
  EXPECT_TRUE(Drew("dB"));
  EXPECT_EQ(TextCall("0").color, orvelui::kColorFader.WithAlpha(179));
}

TEST_F(GraphControl, TheSpectrumViewPutsSilentCellsOnTheBottomEdgeAndLoudOnesOnTheTop) {
  history.mView = orvelui::kViewSpectrum;
  auto& cells = const_cast<SpectrumCells&>(plug->GetEngine().Spectrum());
  for (auto& cell : cells) cell.store(-100.0f);
  cells[40].store(3.0f);
  cells[41].store(kNaN);
  Frame();
  std::vector<DrawCall> moves, lines;
  for (const DrawCall& c : backend->Calls()) {
    if (c.op == EDrawOp::PathMoveTo) moves.push_back(c);
    if (c.op == EDrawOp::PathLineTo) lines.push_back(c);
  }
  ASSERT_EQ(moves.size(), 2u);   // the area, then the line
  ASSERT_EQ(lines.size(), 97u + 95u);
  EXPECT_EQ(moves[0].points[0], 96.0f);  // the area starts and ends on the bottom corners
  EXPECT_EQ(moves[0].points[1], 328.0f);
  EXPECT_EQ(lines[96].points[0], 558.0f);
  EXPECT_EQ(lines[96].points[1], 328.0f);
  EXPECT_FLOAT_EQ(lines[40].points[1], 146.0f);   // cell 40 above 0 dB: the top edge
  EXPECT_FLOAT_EQ(lines[41].points[1], 328.0f);   // not a number: the floor
  EXPECT_FLOAT_EQ(lines[20].points[1], 328.0f);
  const std::vector<DrawCall> fills = backend->CallsOf(EDrawOp::PathFill);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].pattern.GetStop(0).mColor, orvelui::kColorShort.WithAlpha(56));
  const std::vector<DrawCall> strokes = backend->CallsOf(EDrawOp::PathStroke);
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_FLOAT_EQ(strokes[0].thickness, 1.3f);
  EXPECT_EQ(TextCall("SPECTRUM (output)").color, orvelui::kColorShort.WithAlpha(204));
  EXPECT_FALSE(Drew("M"));  // no legend
}

TEST_F(GraphControl, APressOnATabSelectsItsViewAndOtherPressesDoNothing) {
  Frame();
  graphics.OnMouseDown(300.0f, 300.0f, iplug::igraphics::IMouseMod(true));
  graphics.OnMouseUp(300.0f, 300.0f, iplug::igraphics::IMouseMod(true));
  EXPECT_EQ(history.mView, orvelui::kViewLoudness);
  EXPECT_FALSE(graph->IsDirty());

  clock.AdvanceMs(1000);
  graphics.OnMouseDown(210.0f + 233.9f, 150.0f, iplug::igraphics::IMouseMod(false, true));  // right button
  EXPECT_EQ(history.mView, orvelui::kViewSpectrum);
  EXPECT_TRUE(graph->IsDirty());
  graphics.OnMouseUp(210.0f + 233.9f, 150.0f, iplug::igraphics::IMouseMod(false, true));
  Frame();
  EXPECT_EQ(TextCall("SPECTRUM").color, orvelui::kColorAccent);
  EXPECT_EQ(TextCall("LOUDNESS").color, orvelui::kColorTextDim);
}

TEST_F(GraphControl, TheTooltipNamesTheTabsOverTheStripAndTheGraphElsewhere) {
  graphics.OnMouseMove(250.0f, 150.0f, iplug::igraphics::IMouseMod());
  EXPECT_STREQ(graph->GetTooltip(), "Graph view: LOUDNESS / FADER (per-mode gain movement) / SPECTRUM.");
  graphics.OnMouseMove(250.0f, 250.0f, iplug::igraphics::IMouseMod());
  EXPECT_STREQ(graph->GetTooltip(), orvelui::UIStr(orvelui::kTextGraphTip));
  EXPECT_NE(std::string(graph->GetTooltip()).find("15 s"), std::string::npos);
}

}  // namespace
