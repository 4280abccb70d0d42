/*
 * Shows one loudness-range value, the input's or the output's, chosen at construction and read
 * from the history at each draw. It also shows the localized caption. Current pairs the language
 * with the formatted number, so a change in either one marks the control for redrawing. A press
 * asks the engine to reset the range measurement.
 */
#include "OrvelLraBadge.h"

#include "EditorConstants.h"
#include "IGraphics.h"
#include "LoudnessEngine.h"
#include "MeterHistory.h"
#include "Palette.h"
#include "UIText.h"
#include "UITypes.h"
#include "ValueText.h"

namespace orvelui {
namespace {

constexpr float kNoRange = 0.05f;  // LU; at or below: "--"

}  // namespace

OrvelLraBadge::OrvelLraBadge(const MeterHistory& history, LoudnessEngine& engine, bool output, const IRECT& caption,
                             const IRECT& circle)
    : IControl(caption.Union(circle)),
      mHistory(history),
      mEngine(engine),
      mOutput(output),
      mCaption(caption),
      mCircle(circle) {}

void OrvelLraBadge::OnMouseDown(float, float, const iplug::igraphics::IMouseMod&) {
  // Every control is marked dirty, not just this one, so the other badge shows the reset as well.
  mEngine.ResetLoudnessRange();
  SetDirty();
  if (GetUI()) GetUI()->SetAllControlsDirty();
}

OrvelLraBadge::Shown OrvelLraBadge::Current() const {
  // A non-finite range reads as 0 and so shows "--".
  const float v = FiniteOr(mOutput ? mHistory.mLraOut : mHistory.mLraIn, 0.0f);
  // The language is part of Shown because the caption depends on it, even though the number does
  // not.
  return {gLang.load(), v <= kNoRange ? NumberText().Append("--") : NumberText::OneDecimal(v)};
}

void OrvelLraBadge::Draw(iplug::igraphics::IGraphics& g) {
  const NumberText& value = mDrawn.emplace(Current()).value;
  const IRECT& c = mCircle;
  const float cx = c.MW(), cy = c.MH(), r = c.W() / 2.0f;
  // A 3-unit track ring lies under a 2-unit accent ring, and the face is inset 6 units from them.
  g.DrawCircle(kColorKnobTrack, cx, cy, r, nullptr, 3.0f);
  g.DrawCircle(kColorAccent, cx, cy, r, nullptr, 2.0f);
  g.FillCircle(kColorKnobFace, cx, cy, r - 6.0f);

  // The number is centred in the circle with its bottom raised 10 units, leaving room for "LU"
  // below.
  g.DrawText(IText(24.0f, kColorWhite, kFontBold, EAlign::Center), value.Get(), IRECT(c.L, c.T, c.R, c.B - 10.0f));
  // "LU" starts 0.3 of the radius below the centre and is 11 units tall.
  g.DrawText(IText(10.8f, kColorTextUnit, kFontBold, EAlign::Center), "LU",
             IRECT(c.L, cy + 0.3f * r, c.R, cy + 0.3f * r + 11.0f));
  g.DrawText(IText(12.6f, kColorText, kFontBold, EAlign::Center), UIStr(mOutput ? kTextLraOutCaption : kTextLraInCaption),
             mCaption);
}

}  // namespace orvelui
