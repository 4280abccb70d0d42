/*
 * Turns the MeterHistory's readings into the six strip cells: a curve cell's label and value take
 * the curve's colour while its flag is set and the dim colour otherwise; the last cell shows the
 * limiter's gain reduction.
 */
#include "StripCells.h"

#include <array>

#include "CurveFlags.h"
#include "MeterHistory.h"
#include "MeterSnapshot.h"
#include "Palette.h"

namespace orvelui {
namespace {

constexpr float kTextFloor = -69.0f;      // at or below: "-inf"
constexpr float kLimiterFloor = -60.0f;   // dB
constexpr float kLimiterNoReduction = -0.1f;
constexpr float kLimiterWarning = -0.3f;  // below: the warning colour

constexpr std::array<const char*, 6> kLabels = {"M", "S", "I", "C", "FADER", "LIM"};

NumberText SignedText(float v, bool withPlus) {
  const float shown = FiniteOr(v, kMeterFloor);
  if (shown <= kTextFloor) return NumberText().Append("-inf");
  return NumberText::OneDecimal(shown, withPlus);
}

}  // namespace

NumberText LoudnessText(float v) { return SignedText(v, false); }
NumberText FaderText(float v) { return SignedText(v, true); }

NumberText LimiterText(float v) {
  const float shown = FiniteOr(v, kLimiterFloor);
  // Reductions above -0.1 dB print as 0.0: -0.05 shows 0.0, -0.1 shows -0.1 and -2.34 shows -2.3.
  return NumberText::OneDecimal(shown > kLimiterNoReduction ? 0.0f : shown);
}

StripCell MakeStripCell(const MeterHistory& history, int i) {
  const std::size_t c = static_cast<std::size_t>(i);
  // The cell past the curve flags is the limiter's: its label is in the text colour, its value
  // takes the warning colour below -0.3 dB, and it has no switch.
  if (i >= kNumCurveFlags) {
    const float gr = FiniteOr(history.mLimiterGrDb, kLimiterFloor);
    return {kLabels[c], LimiterText(gr), kColorText, gr < kLimiterWarning ? kColorWarn : kColorTextDim, false, false};
  }
  // Held in cell order, so index c picks both the value and its flag; only the fader cell gets a
  // plus sign above 0.
  const std::array<float, kNumCurveFlags> values = {history.mMomentary, history.mShortTerm, history.mIntegrated,
                                                    history.mCustom, history.mFaderDb};
  const bool shown = history.*kCurveFlags[c];
  const IColor color = shown ? kCurveFlagColors[c] : kColorTextDim;
  return {kLabels[c], i == kFlagFader ? FaderText(values[c]) : LoudnessText(values[c]), color, color, true, shown};
}

}  // namespace orvelui
