/*
 * Draws a check box bound to a parameter that any press flips; the label sits right of the box,
 * and the box is centred vertically in the control.
 */
#include "OrvelTickToggle.h"

#include <algorithm>

#include "EditorConstants.h"
#include "IGraphics.h"
#include "OrvelButton.h"
#include "Palette.h"
#include "UITypes.h"

namespace orvelui {

OrvelTickToggle::OrvelTickToggle(const IRECT& bounds, int paramIdx, const char* label, const char* tooltip)
    : IControl(bounds, paramIdx), mLabel(label ? label : "") {
  SetTooltip(tooltip);
}

void OrvelTickToggle::OnMouseDown(float, float, const IMouseMod&) { ToggleValue(*this); }

void OrvelTickToggle::Draw(iplug::igraphics::IGraphics& g) {
  constexpr float kCorner = 3.0f;
  constexpr IColor kBoxOutline{255, 85, 85, 85};
  const float h = mRECT.H();
  // The glyph size grows with the height up to 15: a 12-high control gives s = 9 and a 9.9 box;
  // from a height of 20 on, s stays 15.
  const float s = std::min(0.75f * h, 15.0f);
  const float side = 1.1f * s;
  const float top = mRECT.T + (h - side) / 2;
  const IRECT box = IRECT(mRECT.L + 4.0f, top, mRECT.L + 4.0f + side, top + side).GetPadded(-1.0f);
  const bool on = GetValue() > 0.5;
  g.FillRoundRect(on ? kColorAccent : kColorPanel, box, kCorner);
  if (!on) g.DrawRoundRect(kBoxOutline, box, kCorner, nullptr, 1.2f);
  const IText style(1.2f * s, kColorText, kFontRegular, EAlign::Near, EVAlign::Middle);
  g.DrawText(style, mLabel.c_str(), IRECT(mRECT.L + side + 14.0f, mRECT.T, mRECT.R + side + 12.0f, mRECT.B));
}

}  // namespace orvelui
