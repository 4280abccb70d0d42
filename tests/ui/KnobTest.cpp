// The knob through the framework's dispatch (drag spans and gearing, Ctrl+press, wheel,
// double-click prompt) and on the recording back end (arc angles, value text, fitting).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EditorFixture.h"
#include "IParam.h"
#include "OrvelKnob.h"

namespace {

using iplug::igraphics::DrawCall;
using iplug::igraphics::EDrawOp;
using iplug::igraphics::IMouseMod;
using iplug::igraphics::IRECT;
using namespace orvelui;
using Knob = orveltest::EditorFixture;

// Drives the OrvelKnob controls of an opened editor through the fixture's Press, Move, Release,
// Wheel and DoubleClick helpers. It checks both the values and events the host receives and the
// draw calls captured by the recording back end. Each test calls Open() first so that Tagged and
// TaggedAs find the laid-out knobs. Gesture tests reset the value with SetPlain and clear
// host.events, so only that gesture's begin, perform and end events remain. Drawing tests call
// SetValue or SetPlain, then filter DrawOf(knob) with Only() by draw op, so the counts and order
// of arcs, circles and text are what get asserted.
const IMouseMod kLeft(true);
// Left button plus Ctrl: the IMouseMod flags run left, right, Shift, Ctrl, so the Shift case
// further down sets the third flag and the Ctrl-only wheel modifier sets just the fourth.
const IMouseMod kCtrl(true, false, false, true);

TEST_F(Knob, TheDragSpanGivesTwoUnitsPerStepBetween300And2000Units) {
  Open();
  struct Case {
    int tag;
    float span;
  };
  // The span is two units per parameter step, kept between 300 and 2000. For the target knob, a 60
  // LUFS range in 0.1 steps gives 600 steps, so 1200 units. The down knob's 3990 is cut to 2000,
  // and the limiter's 120 and the ratio's 140 are raised to 300.
  const Case cases[] = {
      {kTagTargetKnob, 1200.0f},     // 60 / 0.1 steps
      {kTagDownKnob, 2000.0f},       // 1995 steps: 3990, clamped
      {kTagLimiterKnob, 300.0f},     // 60 steps: 120, raised
      {kTagCompRatioKnob, 300.0f},   // 70 steps: 140, raised
      {kTagCompAttackKnob, 1980.0f}, // 990 steps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    const auto& knob = TaggedAs<OrvelKnob>(c.tag);
    const IRECT span = knob.GetDragBounds();
    EXPECT_FLOAT_EQ(span.H(), c.span);
    // The span is stretched only vertically: it stays centred on the knob's middle and keeps the
    // knob's left and right edges.
    EXPECT_FLOAT_EQ(span.MH(), knob.GetRECT().MH());
    EXPECT_EQ(span.L, knob.GetRECT().L);
    EXPECT_EQ(span.R, knob.GetRECT().R);
  }
  // Without a parameter: 400 units.
  OrvelKnob loose(IRECT(0, 0, 72, 72), iplug::igraphics::kNoParameter);
  // A knob built with kNoParameter has no step count to scale by, and it gets a fixed 400-unit
  // span.
  EXPECT_FLOAT_EQ(loose.GetDragBounds().H(), 400.0f);
}

TEST_F(Knob, ADragOverTheSpanSweepsTheRangeAndCtrlOrShiftMakeItTenTimesFiner) {
  Open();
  struct Case {
    const char* what;
    IMouseMod mod;
    float up;  // units of upward movement
    double expected;  // target LUFS, from -14
  };
  // With 1200 units spanning 60 LUFS, each unit is 0.05 LUFS. So 120 units give +6 (-14 to -8), 2
  // units give +0.1, and -240 units give -12 (to -26). Shift divides the 6 by ten to 0.6 (-13.4).
  // 5000 units would give +250, but the value stops at the top, 0.
  const Case cases[] = {
      {"120 units up is a tenth of the range", kLeft, 120.0f, -8.0},
      {"2 units are one step", kLeft, 2.0f, -13.9},
      {"down lowers it", kLeft, -240.0f, -26.0},
      {"with Shift ten times finer", IMouseMod(true, false, true), 120.0f, -13.4},
      {"far up stops at the top", kLeft, 5000.0f, 0.0},
  };
  const auto& knob = TaggedAs<OrvelKnob>(kTagTargetKnob);
  const float x = knob.GetRECT().MW(), y = knob.GetRECT().MH();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case resets the value and the recorded host events, so neither the base value nor
    // earlier gestures leak into the next case.
    SetPlain(kParamTargetLufs, -14.0);
    host.events.clear();
    Press(x, y, c.mod);
    Move(x, y - c.up, c.mod);
    Release(x, y - c.up, c.mod);
    clock.AdvanceMs(1000);
    EXPECT_NEAR(Value(kParamTargetLufs), c.expected, 1e-6);
    // One gesture around the press, with edits inside it.
    ASSERT_GE(host.events.size(), 3u);
    EXPECT_EQ(host.events.front().kind, orveltest::HostEvent::kBegin);
    EXPECT_EQ(host.events.back().kind, orveltest::HostEvent::kEnd);
  }
}

TEST_F(Knob, CtrlPressResetsToTheDefaultAsAnEditAndADragAfterItStartsThere) {
  Open();
  const auto& knob = TaggedAs<OrvelKnob>(kTagTargetKnob);
  const float x = knob.GetRECT().MW(), y = knob.GetRECT().MH();
  // A first drag leaves the knob base at -8 LUFS.
  Press(x, y);
  Move(x, y - 120);
  Release(x, y - 120);
  clock.AdvanceMs(1000);
  ASSERT_NEAR(Value(kParamTargetLufs), -8.0, 1e-6);

  host.events.clear();
  // Ctrl with the left button writes the default at once. The host gets a begin and one perform
  // carrying -14 normalised, and no end yet, because the button is still down.
  Press(x, y, kCtrl);
  EXPECT_DOUBLE_EQ(Value(kParamTargetLufs), -14.0);
  EXPECT_EQ(host.events, (std::vector<orveltest::HostEvent>{
                             {orveltest::HostEvent::kBegin, kParamTargetLufs},
                             {orveltest::HostEvent::kPerform, kParamTargetLufs, knob.GetParam()->ToNormalized(-14.0)}}));
  // Still holding the button: the drag starts from the default, not from -8.
  Move(x, y - 12, kLeft);
  Release(x, y - 12, kLeft);
  // Twelve units at 0.05 LUFS each add 0.6 to the default -14, giving -13.4; a drag based on -8
  // would have given -7.4.
  EXPECT_NEAR(Value(kParamTargetLufs), -13.4, 1e-6);
  // The release closes the gesture that the Ctrl press began, so begin and end still pair up.
  EXPECT_EQ(host.events.back().kind, orveltest::HostEvent::kEnd);
}

TEST_F(Knob, ARightPressWithOrWithoutCtrlOpensTheHostsMenuAndLeavesTheValue) {
  Open();
  const auto& knob = TaggedAs<OrvelKnob>(kTagLimiterKnob);
  const float x = knob.GetRECT().MW(), y = knob.GetRECT().MH();
  SetPlain(kParamCeiling, -3.0);
  // Right button alone, then right button with Ctrl: the Ctrl reset belongs to the left-button
  // press only. Both cases must leave -3 untouched and produce just one context-menu event, which
  // carries the parameter index.
  for (const IMouseMod& mod : {IMouseMod(false, true), IMouseMod(false, true, false, true)}) {
    host.events.clear();
    Press(x, y, mod);
    Release(x, y, mod);
    EXPECT_DOUBLE_EQ(Value(kParamCeiling), -3.0);
    ASSERT_EQ(host.events.size(), 1u);
    EXPECT_EQ(host.events[0].kind, orveltest::HostEvent::kContextMenu);
    EXPECT_EQ(host.events[0].value, kParamCeiling);
  }
}

TEST_F(Knob, AWheelNotchMovesAHundredthOrAThousandthOfTheRange) {
  Open();
  const auto& knob = TaggedAs<OrvelKnob>(kTagTargetKnob);
  const float x = knob.GetRECT().MW(), y = knob.GetRECT().MH();
  SetPlain(kParamTargetLufs, -30.0);
  // One notch moves a hundredth of the 60 LUFS range, 0.6, so -30 becomes -29.4.
  Wheel(x, y, 1.0f);
  EXPECT_NEAR(Value(kParamTargetLufs), -29.4, 1e-6);
  // With Ctrl a notch is a thousandth, 0.06, so two notches down take 0.12 off and -29.4 becomes
  // -29.52.
  Wheel(x, y, -2.0f, IMouseMod(false, false, false, true));
  EXPECT_NEAR(Value(kParamTargetLufs), -29.52, 1e-6);
}

TEST_F(Knob, ADoubleClickOpensTheValuePromptCentredOnTheKnobAndTypedTextSetsTheValue) {
  Open();
  struct Case {
    int tag;
    IRECT box;
  };
  // The prompt is 20 units tall and centred on the knob's middle. For the target knob at 101..173
  // by 384..456 that middle is (137, 420), so the 68-wide box spans 103 to 171 across and 410 to
  // 430 down.
  const Case cases[] = {
      {kTagTargetKnob, IRECT(103, 410, 171, 430)},  // 72 wide: 68
  };
  for (const Case& c : cases) {
    auto& knob = TaggedAs<OrvelKnob>(c.tag);
    DoubleClick(knob.GetRECT().MW(), knob.GetRECT().MH());
    ASSERT_TRUE(UI().IsTextEntryOpen());
    const std::vector<DrawCall> entry = Only(Frame(), EDrawOp::TextEntry);
    ASSERT_EQ(entry.size(), 1u);
    EXPECT_EQ(entry[0].rect, c.box);
    // The prompt starts with the current value in the knob's own format: one decimal, matching the
    // 0.1 step.
    EXPECT_EQ(entry[0].text, "-14.0");
    EXPECT_EQ(entry[0].font, "Roboto");
    EXPECT_FLOAT_EQ(entry[0].size, 15.6f);
  }
  // End puts the caret after the text, and five Backspaces erase the five characters of -14.0.
  // Then -23 is typed and Return commits it.
  UI().OnKeyDown(0, 0, iplug::igraphics::IKeyPress(nullptr, iplug::igraphics::kVKEnd));
  for (int i = 0; i < 5; ++i) UI().OnKeyDown(0, 0, iplug::igraphics::IKeyPress(nullptr, iplug::igraphics::kVKBack));
  for (const char* ch : {"-", "2", "3"}) UI().OnKeyDown(0, 0, iplug::igraphics::IKeyPress(ch, 0));
  UI().OnKeyDown(0, 0, iplug::igraphics::IKeyPress(nullptr, iplug::igraphics::kVKReturn));
  EXPECT_DOUBLE_EQ(Value(kParamTargetLufs), -23.0);

  // The 40-unit input-gain knob: a 60-unit box.
  DoubleClick(37, 110);
  const std::vector<DrawCall> entry = Only(Frame(), EDrawOp::TextEntry);
  ASSERT_EQ(entry.size(), 1u);
  // (37, 110) is the centre of the input-gain knob at 17..57 by 90..130. Its box, 60 wide and 20
  // tall round that centre, is wider than the knob itself.
  EXPECT_EQ(entry[0].rect, IRECT(7, 100, 67, 120));
}

TEST_F(Knob, TheValueArcRunsFromTheMinimumToTheValueAndShowsOnlyAboveAFiveHundredSeventySixth) {
  Open();
  auto& knob = TaggedAs<OrvelKnob>(kTagTargetKnob);
  struct Case {
    double value;
    bool arc;
    float end;
  };
  // The sweep runs from -144 to 144 degrees, 288 in all, so a 576th of the range is half a degree.
  // Value 0.001 stays under that and draws no value arc. Value 0.002 ends at -144 + 0.576 =
  // -143.424, 0.5 ends at 0, and 1.0 ends at 144.
  const Case cases[] = {{0.0, false, 0}, {0.001, false, 0}, {0.002, true, -143.424f}, {0.5, true, 0.0f}, {1.0, true, 144.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    knob.SetValue(c.value);
    const std::vector<DrawCall> arcs = Only(DrawOf(knob), EDrawOp::DrawArc);
    // The full track is always the first arc. The value arc, when drawn, follows it and starts
    // from the same angle.
    ASSERT_EQ(arcs.size(), c.arc ? 2u : 1u);
    EXPECT_EQ(arcs[0].startAngle, -144.0f);  // the track
    EXPECT_EQ(arcs[0].endAngle, 144.0f);
    EXPECT_FLOAT_EQ(arcs[0].radius, 32.0f);
    EXPECT_FLOAT_EQ(arcs[0].thickness, 3.0f);
    if (!c.arc) continue;
    EXPECT_EQ(arcs[1].startAngle, -144.0f);
    EXPECT_NEAR(arcs[1].endAngle, c.end, 1e-4);
  }
  // The pointer dot at the value's angle, 30 units out, before the inner disc.
  knob.SetValue(1.0);
  const std::vector<DrawCall> circles = Only(DrawOf(knob), EDrawOp::FillCircle);
  ASSERT_EQ(circles.size(), 2u);
  // Angles are measured clockwise from straight up. The dot therefore sits at the centre (137,
  // 420) plus 30·sin a across and minus 30·cos a down; at 144 degrees that is about (154.6,
  // 444.3).
  const float a = 144.0f * 3.14159265f / 180.0f;
  EXPECT_NEAR(circles[0].points[0], 137.0f + 30.0f * std::sin(a), 1e-3);
  EXPECT_NEAR(circles[0].points[1], 420.0f - 30.0f * std::cos(a), 1e-3);
  // In draw order the dot of radius 3 comes first and the inner disc of radius 23 second.
  EXPECT_FLOAT_EQ(circles[0].radius, 3.0f);
  EXPECT_FLOAT_EQ(circles[1].radius, 23.0f);
}

TEST_F(Knob, TheValueTextShowsTheStepsDecimalsAndShrinksToFitTheDisc) {
  Open();
  struct Case {
    int tag;
    int param;
    double plain;
    const char* text;
  };
  // Decimals follow the parameter's step: a step of 0.1 gives one decimal and a step of 1 gives
  // none, so 10000 ms shows as five digits.
  const Case cases[] = {
      {kTagTargetKnob, kParamTargetLufs, -14.0, "-14.0"},  // step 0.1: one decimal
      {kTagUpKnob, kParamReleaseMs, 300.0, "300"},           // step 1: none
      {kTagWindowKnob, kParamCustomMs, 10000.0, "10000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetPlain(c.param, c.plain);
    const std::vector<DrawCall> texts = Only(DrawOf(*Tagged(c.tag)), EDrawOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, c.text);
    EXPECT_EQ(texts[0].font, "Roboto-Bold");
    const IRECT box = Tagged(c.tag)->GetRECT();
    // The text box is 64 by 16 units, centred on the knob.
    EXPECT_EQ(texts[0].rect, IRECT(box.MW() - 32, box.MH() - 8, box.MW() + 32, box.MH() + 8));
    // Full size 19.32 unless the text is wider than 42.32 units.
    IRECT measured;
    iplug::igraphics::IText full(19.32f, iplug::igraphics::IColor(), "Roboto-Bold");
    const float width = UI().MeasureText(full, c.text, measured);
    // Once the text is too wide, the size is scaled by 42.32 over the measured width. A string 50
    // units wide would be drawn at 19.32 × 42.32 / 50 ≈ 16.35.
    const float expectedSize = width > 42.32f ? 19.32f * 42.32f / width : 19.32f;
    EXPECT_NEAR(texts[0].size, expectedSize, 1e-3);
  }
  // 10000 is too wide: it shrinks.
  EXPECT_LT(Only(DrawOf(*Tagged(kTagWindowKnob)), EDrawOp::Text)[0].size, 19.0f);
}

TEST_F(Knob, NarrowKnobsAndKnobsWithoutParameterShowNoText) {
  Open();
  // Text appears only on knobs at least 50 units wide: the 49-unit knob draws none and the 50-unit
  // knob draws one.
  for (const float width : {49.0f, 50.0f}) {
    auto* knob = static_cast<OrvelKnob*>(UI().AttachControl(new OrvelKnob(IRECT(0, 200, width, 272), kParamCeiling)));
    EXPECT_EQ(Only(DrawOf(*knob), EDrawOp::Text).size(), width >= 50.0f ? 1u : 0u) << width;
  }
  // A parameter index of -1, the value of kNoParameter, gives a knob with a track but no value
  // text.
  auto* loose = static_cast<OrvelKnob*>(UI().AttachControl(new OrvelKnob(IRECT(0, 200, 72, 272), -1)));
  EXPECT_TRUE(Only(DrawOf(*loose), EDrawOp::Text).empty());
  auto* tiny = static_cast<OrvelKnob*>(UI().AttachControl(new OrvelKnob(IRECT(0, 200, 8, 208), kParamCeiling)));
  // An 8 by 8 box leaves no positive arc radius, and the knob then draws nothing, not even the
  // track.
  EXPECT_TRUE(DrawOf(*tiny).empty());  // no positive radius
}

TEST_F(Knob, WindowIsGreyedInTheIntegratedModesAndStillReacts) {
  Open();
  auto& window = TaggedAs<OrvelKnob>(kTagWindowKnob);
  for (int mode = 0; mode < 8; ++mode) {
    SCOPED_TRACE(mode);
    SetPlain(kParamMode, mode);
    // Of the eight modes, only 2 and 6 grey the window knob. The value arc drops to alpha 71, the
    // pointer dot to grey 90, and the text to grey 110.
    const bool grey = mode == 2 || mode == 6;
    const std::vector<DrawCall> calls = DrawOf(window);
    const std::vector<DrawCall> arcs = Only(calls, EDrawOp::DrawArc);
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_EQ(arcs[1].color.A, grey ? 71 : 255);
    EXPECT_EQ(Only(calls, EDrawOp::FillCircle)[0].color,
              grey ? iplug::igraphics::IColor(255, 90, 90, 90) : iplug::igraphics::IColor(255, 255, 255, 255));
    EXPECT_EQ(Only(calls, EDrawOp::Text)[0].color,
              grey ? iplug::igraphics::IColor(255, 110, 110, 110) : iplug::igraphics::IColor(255, 255, 255, 255));
  }
  SetPlain(kParamMode, 2);
  // Greying changes only colours: in mode 2 the wheel still moves the value, from 1000 ms up by
  // 99.9.
  Wheel(window.GetRECT().MW(), window.GetRECT().MH(), 1.0f);
  EXPECT_NEAR(Value(kParamCustomMs), 1099.9, 1e-6);  // a hundredth of 10 to 10000 ms
}

}  // namespace
