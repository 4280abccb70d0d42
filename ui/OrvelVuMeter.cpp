/*
 * Draws one stereo peak meter, IN or OUT, from the held peaks in the shared MeterHistory. Current
 * turns the two peaks into lit fractions of the bar and a readout; Draw stores that in mDrawn and
 * paints from it. AddChangedAreas compares the stored copy with a fresh one and asks for the strip
 * of a bar between its old and new tops and for the readout box, not the whole meter.
 */
#include "OrvelVuMeter.h"

#include <algorithm>
#include <array>

#include "EditorConstants.h"
#include "IGraphics.h"
#include "MeterHistory.h"
#include "MeterSnapshot.h"
#include "Palette.h"
#include "UITypes.h"

namespace orvelui {
namespace {

constexpr float kSilent = -59.0f;      // at or below: "-inf"
constexpr float kLitFraction = 0.05f;  // of the scale; below it the readout is dim
constexpr float kBarCorner = 2.0f;
constexpr std::array<int, 5> kScaleMarks = {0, -6, -12, -24, -48};
const IColor kScaleLabel(255, 170, 170, 170);

// Fraction of the bar's height that level lights (non-finite levels light nothing).
float LitFraction(float level) {
  // Maps -60 dBFS to 0 and +6 to 1, clamped: -27 gives (-27 + 60) / 66 = 0.5; a level that is not
  // finite first becomes kMeterFloor.
  return std::clamp((FiniteOr(level, kMeterFloor) - OrvelVuMeter::kLow) / (OrvelVuMeter::kHigh - OrvelVuMeter::kLow),
                    0.0f, 1.0f);
}

}  // namespace

OrvelVuMeter::OrvelVuMeter(const IRECT& bounds, const MeterHistory& history, bool output)
    : IControl(bounds), mHistory(history), mOutput(output) {}

OrvelVuMeter::Readout OrvelVuMeter::PeakReadout(float peak) {
  const float m = FiniteOr(peak, kMeterFloor);
  // The readout stays dim while the peak lights no more than 5% of the bar, that is at or below
  // -56.7 dBFS (-60 + 0.05 × 66); above that it is red over 0 dBFS, else green.
  const IColor color = LitFraction(m) > kLitFraction ? (m > 0.0f ? kColorPeakOver : kColorPeakOk) : kColorTextDim;
  return {m <= kSilent ? NumberText().Append("-inf") : NumberText::OneDecimal(m), color};
}

OrvelVuMeter::Shown OrvelVuMeter::Current() const {
  const float left = mOutput ? mHistory.mPeakOutL : mHistory.mPeakInL;
  const float right = mOutput ? mHistory.mPeakOutR : mHistory.mPeakInR;
  // Both peaks are made finite before std::max, so the larger of two finite values is shown.
  return {LitFraction(left), LitFraction(right),
          PeakReadout(std::max(FiniteOr(left, kMeterFloor), FiniteOr(right, kMeterFloor)))};
}

IRECT OrvelVuMeter::BarArea() const { return IRECT(mRECT.L + 3.0f, mRECT.T + 16.0f, mRECT.R - 3.0f, mRECT.B - 28.0f); }

IRECT OrvelVuMeter::Bar(bool right) const {
  const IRECT area = BarArea();
  // Two units separate the bars, which share the rest of the area's width equally.
  const float half = (area.W() - 2.0f) / 2.0f;
  return right ? IRECT(area.R - half, area.T, area.R, area.B) : IRECT(area.L, area.T, area.L + half, area.B);
}

IRECT OrvelVuMeter::ReadoutBox() const { return IRECT(mRECT.L, mRECT.B - 12.0f, mRECT.R, mRECT.B); }

IRECT OrvelVuMeter::LitChange(const IRECT& bar, float before, float after) {
  // The lit parts differ between their two tops, with the rounded corners and the fringe
  // around each; below the lower top they are the same, down to the bottom corners, which a
  // part too short to have straight sides moves too.
  const float reach = kBarCorner + kControlOverdraw;
  const float higher = std::max(before, after) * bar.H(), lower = std::min(before, after) * bar.H();
  // For a 100-high bar going from 0.3 to 0.5, higher is 50 and lower 30, so the area spans from 50
  // + reach above the bottom down to 30 - reach above it; when lower is under 2 × reach the bottom
  // corners change as well, and the area runs to the bar's bottom plus the overdraw.
  const float bottom = lower < 2.0f * reach ? bar.B + kControlOverdraw : bar.B - lower + reach;
  return IRECT(bar.L - kControlOverdraw, bar.B - higher - reach, bar.R + kControlOverdraw, bottom);
}

void OrvelVuMeter::AddChangedAreas(std::vector<IRECT>& areas) const {
  const Shown now = Current();
  // Nothing has been drawn yet, so there is nothing to compare and the whole control repaints.
  if (!mDrawn) {
    areas.push_back(DrawingBounds());
    return;
  }
  if (mDrawn->left != now.left) areas.push_back(LitChange(Bar(false), mDrawn->left, now.left));
  if (mDrawn->right != now.right) areas.push_back(LitChange(Bar(true), mDrawn->right, now.right));
  if (!(mDrawn->readout == now.readout)) areas.push_back(ReadoutBox());
}

void OrvelVuMeter::Draw(iplug::igraphics::IGraphics& g) {
  const Shown& shown = mDrawn.emplace(Current());
  const IRECT& r = mRECT;
  g.FillRoundRect(kColorGraphBg, r, 4.0f);
  g.DrawRoundRect(kColorOutline, r.GetPadded(-0.5f), 4.0f, nullptr, 1.0f);
  g.DrawText(IText(10.2f, kColorText, kFontBold, EAlign::Center), mOutput ? "OUT" : "IN",
             IRECT(r.L, r.T, r.R, r.T + 14.0f));

  const IRECT area = BarArea();
  DrawBar(g, Bar(false), area, shown.left, "L");
  DrawBar(g, Bar(true), area, shown.right, "R");

  for (int v : kScaleMarks) {
    // Each mark sits at its fraction of the area's height: 0 dB is 60/66 of the way up, -48 is
    // 12/66.
    const float y = area.B - (static_cast<float>(v) - kLow) / (kHigh - kLow) * area.H();
    g.DrawHorizontalLine(kColorOutline, y, area.L, area.R);
    g.DrawText(IText(10.8f, kScaleLabel, kFontBold, EAlign::Center), NumberText::Whole(v).Get(),
               IRECT(area.L, y - 10.0f, area.R, y));
  }

  g.DrawText(IText(9.6f, shown.readout.color, kFontBold, EAlign::Center), shown.readout.text.Get(), ReadoutBox());
}

void OrvelVuMeter::DrawBar(iplug::igraphics::IGraphics& g, const IRECT& bar, const IRECT& area, float lit,
                           const char* letter) {
  // The well fills the whole bar first, so the unlit part above the level shows it.
  g.FillRoundRect(kColorBarWell, bar, kBarCorner);
  const float h = lit * bar.H();
  if (h > 0.0f) {
    // Over the whole bar, so each height keeps its colour and a rising level uncovers more.
    const IPattern gradient = IPattern::CreateLinearGradient(bar.L, bar.T, bar.L, bar.B,
                                                             {{kColorMeterRed, 0.0f},
                                                              {kColorMeterRed, 0.1f},
                                                              {kColorMeterYellow, 0.2f},
                                                              {kColorMeterGreen, 0.42f},
                                                              {kColorMomentary, 1.0f}});
    g.PathClear();
    g.PathRoundRect(IRECT(bar.L, bar.B - h, bar.R, bar.B), kBarCorner);
    g.PathFill(gradient);
  }
  g.DrawText(IText(8.4f, kColorTextDim, kFontBold, EAlign::Center), letter,
             IRECT(bar.L, area.B + 1.0f, bar.R, area.B + 10.0f));
}

}  // namespace orvelui
