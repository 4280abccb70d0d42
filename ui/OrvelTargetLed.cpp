/*
 * ReadTarget picks the current mode's loudness reading and turns it into the output loudness it
 * represents. It then classifies that loudness's distance from the target as on target, near, off,
 * or no reading. The LED reads the target and mode parameters at each draw, turns the result into
 * a colour and a caption, and keeps the value drawn last for the change check.
 */
#include "OrvelTargetLed.h"

#include <cmath>

#include "EditorConstants.h"
#include "IEditorDelegate.h"
#include "IGraphics.h"
#include "IParam.h"
#include "MeterHistory.h"
#include "MeterSnapshot.h"
#include "OrvelNormalizer.h"
#include "Palette.h"
#include "UIText.h"
#include "UITypes.h"
#include "ValueText.h"

namespace orvelui {
namespace {

constexpr float kNoReadingAt = -69.0f;  // LUFS; a reading at or below is silence
constexpr float kOnTarget = 0.5f;       // LU
constexpr float kNear = 1.5f;           // LU

}  // namespace

TargetReading ReadTarget(const MeterHistory& history, double target, double mode) {
  // The mode's own reading and the output loudness it stands for.
  float own = history.mOutputIntegrated;
  bool plusFader = true;
  // A NaN or out-of-range mode falls back to integrated. In-range values truncate toward zero, so
  // -0.5 becomes mode 0.
  switch (std::isfinite(mode) && mode > -1.0 && mode < static_cast<double>(kNumModes) ? static_cast<int>(mode) : kModeIntegrated) {
    case kModeMomentary:
    case kModeMomentaryC: own = history.mMomentary; break;
    case kModeShort:
    case kModeShortC: own = history.mShortTerm; break;
    case kModeCustom:
    case kModeCustomC: own = history.mCustomRaw; break;
    // Every other mode uses the output integrated reading as it stands, with no fader added.
    default: plusFader = false; break;  // the output integrated estimate
  }
  // A per-window reading plus the fader gain is the output loudness. Example: momentary -20 LUFS
  // with a fader of -3 dB gives -23. A non-finite sum becomes the meter floor.
  const float output = FiniteOr(plusFader ? own + history.mFaderDb : own, kMeterFloor);
  // At or below -69 LUFS, either the reading or the output counts as silence, giving the default
  // NoReading result.
  if (FiniteOr(own, kMeterFloor) <= kNoReadingAt || output <= kNoReadingAt) return {};

  const float d = output - static_cast<float>(target);
  const float size = std::fabs(d);
  // Example with a target of -23: an output of -23.3 gives d = -0.3, on target; -22.2 gives 0.8,
  // near; -25 gives -2, off. Both bounds are exclusive, so d = 0.5 is near.
  return {size < kOnTarget ? ETargetState::OnTarget : size < kNear ? ETargetState::Near : ETargetState::Off, d};
}

iplug::igraphics::IColor TargetColor(ETargetState state) {
  switch (state) {
    case ETargetState::OnTarget: return kColorMomentary;
    case ETargetState::Near: return kColorAccent;
    case ETargetState::Off: return kColorOffTarget;
    case ETargetState::NoReading: break;
  }
  // NoReading falls through to the inactive colour.
  return kColorInactive;
}

OrvelTargetLed::OrvelTargetLed(const IRECT& bounds, const MeterHistory& history)
    : IControl(bounds), mHistory(history) {}

OrvelTargetLed::Shown OrvelTargetLed::Current() const {
  Shown shown;
  shown.lang = gLang.load();
  const iplug::IEditorDelegate* delegate = GetDelegate();
  const iplug::IParam* target = delegate ? delegate->GetParam(kParamTargetLufs) : nullptr;
  const iplug::IParam* mode = delegate ? delegate->GetParam(kParamMode) : nullptr;
  // Without either parameter, drawn stays false and Draw shows nothing.
  if (!target || !mode) return shown;

  shown.drawn = true;
  const TargetReading reading = ReadTarget(mHistory, target->Value(), mode->Value());
  shown.state = reading.state;
  // No reading shows "--", on target shows the localized text, and near or off shows the signed
  // deviation to one decimal.
  if (reading.state == ETargetState::NoReading) shown.text.Append("--");
  if (reading.state == ETargetState::OnTarget) shown.text.Append(UIStr(kTextOnTarget));
  if (reading.state == ETargetState::Near || reading.state == ETargetState::Off)
    shown.text = NumberText::OneDecimal(reading.deviation, true);
  return shown;
}

void OrvelTargetLed::Draw(iplug::igraphics::IGraphics& g) {
  const Shown& shown = mDrawn.emplace(Current());
  if (!shown.drawn) return;
  const IColor color = TargetColor(shown.state);
  const NumberText& text = shown.text;

  const float cx = mRECT.MW(), cy = mRECT.MH();
  g.DrawText(IText(9.0f, kColorTextDim, kFontBold, EAlign::Center), UIStr(kTextTargetLabel),
             IRECT(cx - 24.0f, cy - 16.0f, cx + 24.0f, cy - 7.0f));
  // A translucent 9-unit halo lies under the 5.5-unit lamp, which has a half-white outline.
  g.FillCircle(color.WithAlpha(64), cx, cy, 9.0f);
  g.FillCircle(color, cx, cy, 5.5f);
  g.DrawCircle(kColorWhite.WithAlpha(128), cx, cy, 5.5f, nullptr, 1.0f);
  g.DrawText(IText(9.6f, color, kFontBold, EAlign::Center), text.Get(), IRECT(cx - 26.0f, cy + 8.0f, cx + 26.0f, cy + 18.0f));
}

}  // namespace orvelui
