// The level meters (bars, gradient, scale, readout), the target indicator's states in every
// mode, and the loudness-range badges with their reset.
#include <gtest/gtest.h>

#include <limits>

#include "ControlFixture.h"
#include "LoudnessEngine.h"
#include "OrvelLraBadge.h"
#include "OrvelTargetLed.h"
#include "OrvelVuMeter.h"
#include "Palette.h"
#include "Signals.h"

namespace {

using iplug::igraphics::DrawCall;
using iplug::igraphics::EDrawOp;
using iplug::igraphics::IColor;
using iplug::igraphics::IMouseMod;
using iplug::igraphics::IRECT;

// Quiet NaN is a reading that was never measured; each readout tested below shows it the way it
// shows silence.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// PeakReadout is static, so text and colour are checked straight from a peak in dB without drawing
// a frame.
TEST(VuMeterReadout, TextAndColourOfTheLargerPeak) {
  struct Case {
    float peak;
    const char* text;
    IColor color;
  };
  // The cases sit on each side of every boundary: -59 still reads "-inf" while -58 prints its
  // number in the dim colour, -56 takes the normal peak colour, and 0.4 takes the over colour
  // while 0.0 does not; NaN falls back to the silent "-inf".
  const Case cases[] = {
      {-70.0f, "-inf", orvelui::kColorTextDim}, {-59.0f, "-inf", orvelui::kColorTextDim},
      {-58.0f, "-58.0", orvelui::kColorTextDim}, {-56.0f, "-56.0", orvelui::kColorPeakOk},  // above -56.7
      {-20.0f, "-20.0", orvelui::kColorPeakOk},  {0.0f, "0.0", orvelui::kColorPeakOk},
      {0.4f, "0.4", orvelui::kColorPeakOver},    {9.0f, "9.0", orvelui::kColorPeakOver},
      {kNaN, "-inf", orvelui::kColorTextDim},
  };
  for (const Case& c : cases) {
    const orvelui::OrvelVuMeter::Readout r = orvelui::OrvelVuMeter::PeakReadout(c.peak);
    EXPECT_STREQ(r.text.Get(), c.text) << c.peak;
    EXPECT_EQ(r.color, c.color) << c.peak;
  }
}

class VuMeter : public orveltest::ControlFixture {
 protected:
  // The last argument makes this meter show the output peaks: the test below sets mPeakIn too, yet
  // only mPeakOut lights the bars and the caption reads "OUT".
  VuMeter() { meter = Attach(new orvelui::OrvelVuMeter(IRECT(564, 144, 610, 342), history, true)); }
  orvelui::OrvelVuMeter* meter = nullptr;
};

TEST_F(VuMeter, BarsLightTheWholeBarsGradientUpToTheirLevels) {
  history.mPeakOutL = -70.0f;  // silent: unlit
  history.mPeakOutR = 6.5f;    // beyond the top: full
  history.mPeakInL = history.mPeakInR = -10.0f;  // the other meter's
  Frame();
  // The bar area, inset from the control; its 154-unit height is the span that every level and
  // gradient position below is measured against.
  const IRECT area(567, 160, 607, 314);
  const std::vector<DrawCall> wells = backend->CallsOf(EDrawOp::FillRoundRect);
  // The first rounded fill is the meter's own background, so the wells are entries 1 and 2, each
  // 19 units wide with a 2-unit gap between them.
  ASSERT_EQ(wells.size(), 3u);  // the meter, two wells
  EXPECT_EQ(wells[1].rect, IRECT(567, 160, 586, 314));
  EXPECT_EQ(wells[2].rect, IRECT(588, 160, 607, 314));
  // A silent left channel draws no lit path at all, so only the right bar appears, clamped to the
  // full well for 6.5.
  const std::vector<DrawCall> lit = backend->CallsOf(EDrawOp::PathRoundRect);
  ASSERT_EQ(lit.size(), 1u);
  EXPECT_EQ(lit[0].rect, IRECT(588, 160, 607, 314));
  const std::vector<DrawCall> fills = backend->CallsOf(EDrawOp::PathFill);
  ASSERT_EQ(fills.size(), 1u);
  const iplug::igraphics::IPattern& p = fills[0].pattern;
  EXPECT_EQ(p.mType, iplug::igraphics::EPatternType::Linear);
  // The gradient is pinned to the whole well rather than to the lit part, so a pixel's colour
  // depends on its height alone; stop 0 is the top.
  EXPECT_EQ(p.mY1, 160.0f);  // over the whole bar
  EXPECT_EQ(p.mY2, 314.0f);
  ASSERT_EQ(p.mNStops, 5u);
  const iplug::igraphics::IColorStop stops[] = {{orvelui::kColorMeterRed, 0.0f},
                                                {orvelui::kColorMeterRed, 0.1f},
                                                {orvelui::kColorMeterYellow, 0.2f},
                                                {orvelui::kColorMeterGreen, 0.42f},
                                                {orvelui::kColorMomentary, 1.0f}};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(p.GetStop(i), stops[i]) << i;
  EXPECT_TRUE(Drew("OUT"));
  // The readout prints the real 6.5 although the bar is clamped, and it takes the larger of the
  // two peaks.
  EXPECT_EQ(TextCall("6.5").color, orvelui::kColorPeakOver);  // the true value, of the larger peak

  // The scale runs from -60 to +6 dB, so -27 sits 33/66 of the way up: 154 × 0.5 = 77 units above
  // the bottom, a top at 237.
  history.mPeakOutL = -27.0f;  // halfway up
  history.mPeakOutR = -70.0f;
  Frame();
  const std::vector<DrawCall> half = backend->CallsOf(EDrawOp::PathRoundRect);
  ASSERT_EQ(half.size(), 1u);
  EXPECT_FLOAT_EQ(half[0].rect.T, 314.0f - 77.0f);
  const std::vector<DrawCall> gradient = backend->CallsOf(EDrawOp::PathFill);
  // Still 160 at a lower level: the gradient does not shrink with the bar.
  EXPECT_EQ(gradient[0].pattern.mY1, 160.0f);  // the same gradient whatever the level
  EXPECT_TRUE(Drew("-27.0"));
  // Each channel letter sits in a 9-unit strip just below its well, one unit clear of the bar
  // area.
  EXPECT_EQ(TextCall("L").rect, IRECT(567, area.B + 1.0f, 586, area.B + 10.0f));
}

TEST_F(VuMeter, TheScaleLinesCrossBothBarsWithTheirLabelsAbove) {
  Frame();
  for (int v : {0, -6, -12, -24, -48}) {
    // The same -60 to +6 mapping as the bars: 0 dB lands at 314 − 60/66 × 154 = 174, and -48 at
    // 314 − 12/66 × 154 = 286.
    const float y = 314.0f - (static_cast<float>(v) + 60.0f) / 66.0f * 154.0f;
    const DrawCall label = TextCall(std::to_string(v));
    // Each label spans both bars and ends on its line, so it stands 10 units above it.
    EXPECT_EQ(label.rect, IRECT(567, y - 10.0f, 607, y)) << v;
    EXPECT_EQ(label.color, IColor(255, 170, 170, 170));
  }
  int lines = 0;
  for (const DrawCall& l : backend->CallsOf(EDrawOp::DrawLine)) {
    EXPECT_EQ(l.points[0], 567.0f);
    EXPECT_EQ(l.points[2], 607.0f);
    ++lines;
  }
  // One line per label and no others.
  EXPECT_EQ(lines, 5);
  EXPECT_TRUE(Drew("L"));
  EXPECT_TRUE(Drew("R"));
}

// The target is -14 throughout and the deviation is the reading minus the target: under 0.5 away
// is on target, under 1.5 near, otherwise off. The cases show which reading each mode uses: mode 0
// adds the fader to the momentary value (-20 + 6.2 = -13.8, so +0.2), mode 1 to the short-term
// (-15 + 4 = -11, so +3.0), mode 7 to the custom reading (-25 + 9.8 = -15.2), while mode 6 takes
// the output's integrated value without the fader (-13.5 despite fader 9).
TEST(TargetReading, StatesAndDeviationsInEveryMode) {
  MeterHistory h;
  struct Case {
    double mode;
    float momentary, shortTerm, customRaw, outputIntegrated, fader;
    orvelui::ETargetState state;
    float deviation;
  };
  using S = orvelui::ETargetState;
  const Case cases[] = {
      {2, -70, -70, -70, -14.3f, 0, S::OnTarget, -0.3f},
      {2, -70, -70, -70, -15.2f, 0, S::Near, -1.2f},
      {2, -70, -70, -70, -16.0f, 0, S::Off, -2.0f},
      {2, -70, -70, -70, -70.0f, 0, S::NoReading, 0.0f},
      {6, -20, -20, -20, -13.5f, 9, S::Near, 0.5f},  // exactly 0.5: not on target
      {2, -70, -70, -70, -12.5f, 0, S::Off, 1.5f},   // exactly 1.5: red
      {0, -20.0f, -70, -70, -70, 6.2f, S::OnTarget, 0.2f},
      {4, -70.0f, -20, -20, -14, 60, S::NoReading, 0.0f},  // silent momentary: the fader cannot make it loud
      {1, -70, -15.0f, -70, -70, 4.0f, S::Off, 3.0f},
      {5, -70, -69.0f, -70, -14, 55, S::NoReading, 0.0f},
      {3, -30, -30, -70.0f, -14, 50, S::NoReading, 0.0f},  // custom at its floor, whatever the fader
      {7, -70, -70, -25.0f, -70, 9.8f, S::Near, -1.2f},
      {0, -30, -70, -70, -14, -45.0f, S::NoReading, 0.0f},  // the output itself at the floor
      {2, -70, -70, -70, kNaN, 0, S::NoReading, 0.0f},
      {0, -20, -70, -70, -14, kNaN, S::NoReading, 0.0f},
      {9, -20, -20, -20, -14.0f, 0, S::OnTarget, 0.0f},  // no such mode: the integrated estimate
  };
  for (const Case& c : cases) {
    h.mMomentary = c.momentary;
    h.mShortTerm = c.shortTerm;
    h.mCustomRaw = c.customRaw;
    h.mOutputIntegrated = c.outputIntegrated;
    h.mFaderDb = c.fader;
    // The target goes in as a plain number and the mode as a double, the way a parameter value
    // would.
    const orvelui::TargetReading r = orvelui::ReadTarget(h, -14.0, c.mode);
    EXPECT_EQ(r.state, c.state) << "mode " << c.mode << ", integrated " << c.outputIntegrated;
    // Every NoReading case reports a deviation of exactly 0.
    EXPECT_NEAR(r.deviation, c.deviation, 1e-4f) << "mode " << c.mode;
  }
}

class TargetLed : public orveltest::ControlFixture {
 protected:
  // Mode 2 lets the integrated output value drive the indicator, so each case below only sets
  // mOutputIntegrated.
  TargetLed() {
    led = Attach(new orvelui::OrvelTargetLed(IRECT(558, 97, 616, 139), history));
    SetParam(kParamTargetLufs, -14.0);
    SetParam(kParamMode, 2.0);
  }
  orvelui::OrvelTargetLed* led = nullptr;
};

TEST_F(TargetLed, EachStateHasItsColourAndText) {
  struct Case {
    float integrated;
    const char* text;
    IColor color;
  };
  // -13.5 is 0.5 over, so it is near and shows its signed deviation instead of the ON TARGET
  // caption.
  for (const Case& c : {Case{-14.3f, "ON TARGET", orvelui::kColorMomentary}, Case{-13.5f, "+0.5", orvelui::kColorAccent},
                        Case{-16.0f, "-2.0", orvelui::kColorOffTarget}, Case{-70.0f, "--", orvelui::kColorInactive}}) {
    history.mOutputIntegrated = c.integrated;
    Frame();
    const DrawCall text = TextCall(c.text);
    EXPECT_EQ(text.color, c.color) << c.text;
    // The text strip is inset 3 units from each side of the control.
    EXPECT_EQ(text.rect, IRECT(561, 126, 613, 136));
    const std::vector<DrawCall> circles = backend->CallsOf(EDrawOp::FillCircle);
    ASSERT_EQ(circles.size(), 2u);
    // The halo is drawn first, beneath the dot, in the state colour at alpha 64.
    EXPECT_EQ(circles[0].color, c.color.WithAlpha(64));  // the halo
    EXPECT_EQ(circles[0].radius, 9.0f);
    EXPECT_EQ(circles[1].color, c.color);
    // The dot is centred horizontally: (558 + 616) / 2 = 587.
    EXPECT_EQ(circles[1].points[0], 587.0f);
    EXPECT_EQ(circles[1].points[1], 118.0f);
    EXPECT_EQ(TextCall("TGT").color, orvelui::kColorTextDim);
  }
  // gLang is a global atomic that the control reads on each frame, so switching it here changes
  // the texts without rebuilding the control.
  orvelui::gLang.store(orvelui::kLangCzech);
  history.mOutputIntegrated = -14.0f;
  Frame();
  EXPECT_TRUE(Drew("V CILI"));
  EXPECT_TRUE(Drew("CIL"));
}

// The delegate here is built with 0, so there is no target or mode parameter to read and the
// indicator skips its drawing.
TEST(TargetLedWithoutParameters, DrawsNothing) {
  iplug::IEditorDelegate delegate(0);
  MeterHistory history;
  // The graphics takes ownership of the backend through the unique_ptr; this raw pointer stays
  // usable only while graphics lives.
  auto* backend = new iplug::igraphics::RecordingBackend;
  iplug::igraphics::IGraphics graphics(delegate, 100, 100, 60, 1.0f,
                                       std::unique_ptr<iplug::igraphics::IDrawBackend>(backend));
  graphics.AttachControl(new orvelui::OrvelTargetLed(IRECT(0, 0, 58, 42), history));
  graphics.Draw();
  EXPECT_EQ(backend->Calls().size(), 2u);  // the frame's begin and end only
}

class LraBadges : public orveltest::ControlFixture {
 protected:
  // Each badge gets a caption rect and a separate circle rect; the flag picks the output range
  // (LRA OUT) over the input one.
  LraBadges() {
    in = Attach(new orvelui::OrvelLraBadge(history, plug->GetEngine(), false, IRECT(18, 361, 82, 374),
                                           IRECT(18, 388, 82, 452)));
    out = Attach(new orvelui::OrvelLraBadge(history, plug->GetEngine(), true, IRECT(542, 361, 606, 374),
                                            IRECT(542, 388, 606, 452)));
  }
  orvelui::OrvelLraBadge* in = nullptr;
  orvelui::OrvelLraBadge* out = nullptr;
};

TEST_F(LraBadges, EachShowsItsRangeUnderItsCaptionOrDashesWithoutOne) {
  // The control's own rect is the union of both, from the caption top to the circle bottom.
  EXPECT_EQ(in->GetRECT(), IRECT(18, 361, 82, 452));
  // 0.05 shows as dashes rather than a number, while 7.26 rounds to one decimal.
  history.mLraIn = 0.05f;
  history.mLraOut = 7.26f;
  Frame();
  // The number's box is the circle's rect less 10 units at the bottom.
  EXPECT_EQ(TextCall("--").rect, IRECT(18, 388, 82, 442));
  const DrawCall value = TextCall("7.3");
  EXPECT_EQ(value.rect, IRECT(542, 388, 606, 442));
  EXPECT_EQ(value.size, 24.0f);
  EXPECT_EQ(TextCall("LRA IN").rect, IRECT(18, 361, 82, 374));
  EXPECT_EQ(TextCall("LRA OUT").rect, IRECT(542, 361, 606, 374));
  // The unit sits below the circle's centre: 420 + 0.3 × radius 32 = 429.6, and is 11 units high.
  EXPECT_EQ(TextCall("LU").rect, IRECT(18, 420 + 0.3f * 32, 82, 420 + 0.3f * 32 + 11));
  const std::vector<DrawCall> rings = backend->CallsOf(EDrawOp::DrawCircle);
  // Two rings per badge: the track first, then the accent ring at the full 32-unit radius; a
  // filled disc of radius 26 sits inside.
  ASSERT_EQ(rings.size(), 4u);
  EXPECT_EQ(rings[0].color, orvelui::kColorKnobTrack);
  EXPECT_EQ(rings[0].thickness, 3.0f);
  EXPECT_EQ(rings[1].color, orvelui::kColorAccent);
  EXPECT_EQ(rings[1].radius, 32.0f);
  EXPECT_EQ(backend->CallsOf(EDrawOp::FillCircle)[0].radius, 26.0f);

  // NaN and an exact 0 also fall back to dashes, on both badges.
  history.mLraIn = kNaN;
  history.mLraOut = 0.0f;
  Frame();
  const std::vector<std::string> texts = Texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "--"), 2);
}

TEST_F(LraBadges, APressOnEitherBadgeRestartsBothRangesAndRedrawsEverything) {
  LoudnessEngine& engine = plug->GetEngine();
  engine.Prepare(48000.0, 512);
  // Five 2-second sine stretches alternating between -30 and -10 dB build a clear loudness range
  // before the reset.
  orveltest::StereoSignal signal =
      orveltest::SineSequence({{-30, 2}, {-10, 2}, {-30, 2}, {-10, 2}, {-30, 2}}, 1000.0, 48000.0);
  EngineSettings settings;
  // Only whole 512-frame blocks are fed; a leftover shorter than a block is dropped.
  for (int at = 0; at + 512 <= signal.Frames(); at += 512) {
    float* buffers[2] = {signal.left.data() + at, signal.right.data() + at};
    engine.Process(buffers, 2, 512, settings);
  }
  ASSERT_GT(engine.Snapshot().lraIn.load(), 1.0f);
  ASSERT_GT(engine.Snapshot().lraOut.load(), 0.0f);
  Frame();

  // (550, 440) lies inside the output circle, 542..606 by 388..452; a right-button press is
  // enough.
  graphics.OnMouseDown(550.0f, 440.0f, IMouseMod(false, true));  // the output badge, right button
  // The snapshot values clear at once, before any further audio block runs.
  EXPECT_EQ(engine.Snapshot().lraIn.load(), 0.0f);
  EXPECT_EQ(engine.Snapshot().lraOut.load(), 0.0f);
  // Both badges are marked dirty, not only the pressed one, so the next frame redraws the input
  // range as well.
  EXPECT_TRUE(in->IsDirty());
  EXPECT_TRUE(out->IsDirty());

  // The request reaches the accumulators: the next blocks measure from scratch.
  float* buffers[2] = {signal.left.data(), signal.right.data()};
  engine.Process(buffers, 2, 512, settings);
  EXPECT_EQ(engine.Snapshot().lraIn.load(), 0.0f);
}

}  // namespace
