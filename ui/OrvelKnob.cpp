/*
 * Draws a rotary knob from the normalized value, 0 to 1, mapped onto a 288-degree sweep. The base
 * class handles drags over the range set by GetDragBounds. Ctrl+press and double-click are taken
 * over here. Each draw records the greying and the parameter text in mDrawn, and AddChangedAreas
 * compares that with Current.
 */
#include "OrvelKnob.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "EditorConstants.h"
#include "IGraphics.h"
#include "IParam.h"
#include "NumberText.h"
#include "Palette.h"
#include "TextFit.h"
#include "UITypes.h"

namespace orvelui {
namespace {

constexpr float kSweepDegrees = 288.0f;
// The sweep runs from -144 to +144 degrees, symmetric about the top, where 0 degrees points.
constexpr float kStartDegrees = -144.0f;
constexpr float kArcWidth = 3.0f;
constexpr float kTrackInset = 4.0f;  // from the half side to the track's radius
constexpr float kDiscInset = 9.0f;   // from the track's radius to the inner disc's
constexpr float kDotRadius = 3.0f;
constexpr float kMinTextWidth = 50.0f;
constexpr float kTextFit = 0.92f;  // of the inner disc's diameter
constexpr IColor kDisabledArc = kColorAccent.WithAlpha(71);
constexpr IColor kDisabledDot{255, 90, 90, 90};
constexpr IColor kDisabledText{255, 110, 110, 110};
const IText kPromptStyle(15.6f, kColorWhite, kFontRegular, EAlign::Center, EVAlign::Middle, 0.0f,
                         IColor(255, 16, 16, 16), kColorWhite);

}  // namespace

OrvelKnob::OrvelKnob(const IRECT& bounds, int paramIdx, const char* tooltip)
    : IKnobControlBase(bounds, paramIdx, EDirection::Vertical, 1.0) {
  SetHideCursorOnDrag(false);
  DisablePrompt(false);
  SetText(kPromptStyle);
  if (tooltip) SetTooltip(tooltip);
}

void OrvelKnob::OnMouseDown(float x, float y, const IMouseMod& mod) {
  // Without Ctrl, the press starts the base class's usual drag.
  if (!mod.C) {
    IKnobControlBase::OnMouseDown(x, y, mod);
    return;
  }
  // A knob with no parameter ignores Ctrl+press.
  if (!GetParam()) return;
  // The base's drag state is not touched: a drag that follows starts from this value.
  SetValueToDefault();
  SetDirtyAndSendEdit();
}

void OrvelKnob::OnMouseDblClick(float, float, const IMouseMod&) {
  // The prompt box is 20 units tall, centred on the knob, and at least 60 units wide even on small
  // knobs.
  const float box = std::max(mRECT.W() - 4.0f, 60.0f);
  PromptUserInput(IRECT(mRECT.MW() - box / 2, mRECT.MH() - 10.0f, mRECT.MW() + box / 2, mRECT.MH() + 10.0f));
}

IRECT OrvelKnob::GetDragBounds() const {
  float span = 400.0f;
  if (const iplug::IParam* param = GetParam()) {
    // A step of 0 or less counts as 1. Example: range 0 to 100 in steps of 0.1 gives 2000 units;
    // range -20 to 20 in steps of 1 gives 80, raised to the 300 minimum.
    const double step = param->GetStep() > 0.0 ? param->GetStep() : 1.0;
    const double steps = 2.0 * (param->GetMax() - param->GetMin()) / step;
    span = static_cast<float>(std::max(std::min(steps, 2000.0), 300.0));
  }
  return IRECT(mRECT.L, mRECT.MH() - span / 2, mRECT.R, mRECT.MH() + span / 2);
}

OrvelKnob::Shown OrvelKnob::Current() const {
  const iplug::IParam* param = GetParam();
  std::string text;
  if (param) {
    // Parameters with a fractional step show one decimal; all others show whole numbers.
    const int decimals = param->GetStep() > 0.0 && param->GetStep() < 1.0 ? 1 : 0;
    text = iplug::FormatFixedC(param->Value(), decimals);
  }
  // The knob is greyed only when a predicate is set and returns true.
  return {mDisabledFunc && mDisabledFunc(), std::move(text)};
}

void OrvelKnob::Draw(IGraphics& g) {
  const Shown& shown = mDrawn.emplace(Current());
  const float cx = mRECT.MW(), cy = mRECT.MH();
  const float r = std::min(mRECT.W(), mRECT.H()) / 2 - kTrackInset;
  // Knobs too small for a positive radius draw nothing. The negated test also catches a NaN
  // radius.
  if (!(r > 0.0f)) return;
  const bool disabled = shown.disabled;
  // Example: a normalized value of 0.5 gives 0.5 × 288 - 144 = 0 degrees, straight up.
  const float angle = static_cast<float>(GetValue()) * kSweepDegrees + kStartDegrees;

  g.DrawArc(kColorKnobTrack, cx, cy, r, kStartDegrees, kStartDegrees + kSweepDegrees, nullptr, kArcWidth);
  // The value arc is drawn only past half a degree, so the minimum shows no sliver.
  if (angle > kStartDegrees + 0.5f)
    g.DrawArc(disabled ? kDisabledArc : kColorAccent, cx, cy, r, kStartDegrees, angle, nullptr, kArcWidth);
  const float radians = angle * std::numbers::pi_v<float> / 180.0f;
  // The dot sits 2 units inside the track. Sine gives x and minus cosine gives y, because y grows
  // downward and 0 degrees is at the top.
  g.FillCircle(disabled ? kDisabledDot : kColorWhite, cx + std::sin(radians) * (r - 2.0f),
               cy - std::cos(radians) * (r - 2.0f), kDotRadius);
  g.FillCircle(kColorKnobFace, cx, cy, r - kDiscInset);
  if (mRECT.W() >= kMinTextWidth) DrawValueText(g, cx, cy, r, shown);
}

void OrvelKnob::DrawValueText(IGraphics& g, float cx, float cy, float r, const Shown& shown) const {
  if (shown.text.empty()) return;  // no parameter
  const float disc = r - kDiscInset;
  // The font is 0.7 of the disc's radius, capped at 17, then scaled by 1.2. Example: r = 30 gives
  // a disc of 21, so 14.7 × 1.2 ≈ 17.6.
  IText style(std::min(disc * 0.7f, 17.0f) * 1.2f, shown.disabled ? kDisabledText : kColorWhite, kFontBold);
  // Wider text is shrunk to 92% of the inner disc's diameter.
  ShrinkToFit(g, style, shown.text.c_str(), kTextFit * 2.0f * disc);
  g.DrawText(style, shown.text.c_str(), IRECT(cx - r, cy - 8.0f, cx + r, cy + 8.0f));
}

}  // namespace orvelui
