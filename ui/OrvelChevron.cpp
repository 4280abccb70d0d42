/*
 * Draws the chevron as a panel-coloured rounded square with a faint compressor-coloured outline
 * and a filled triangle, and forwards every press to its click function. Pressing never changes
 * mOpen; the drawn direction follows only SetOpen.
 */
#include "OrvelChevron.h"

#include "IGraphics.h"
#include "Palette.h"
#include "UITypes.h"

namespace orvelui {

OrvelChevron::OrvelChevron(const IRECT& bounds, bool open, std::function<void()> clickFunc)
    : IControl(bounds), mOpen(open), mClickFunc(std::move(clickFunc)) {}

void OrvelChevron::OnMouseDown(float, float, const IMouseMod&) {
  if (mClickFunc) mClickFunc();
}

void OrvelChevron::Draw(iplug::igraphics::IGraphics& g) {
  constexpr float kCorner = 4.0f;
  constexpr float kHalfWidth = 4.5f, kHalfHeight = 3.0f;
  // The half-unit inset keeps the 1-unit outline inside the bounds.
  const IRECT r = mRECT.GetPadded(-0.5f);
  g.FillRoundRect(kColorPanel, r, kCorner);
  g.DrawRoundRect(kColorComp.WithAlpha(102), r, kCorner, nullptr, 1.0f);
  const float cx = mRECT.MW(), cy = mRECT.MH();
  const float base = mOpen ? cy + kHalfHeight : cy - kHalfHeight;  // the tip lies opposite
  // The apex is the base mirrored through cy: when open, the base is at cy + 3 and the tip at cy -
  // 3, so the triangle points up.
  g.FillTriangle(kColorComp, cx - kHalfWidth, base, cx + kHalfWidth, base, cx, 2.0f * cy - base);
}

}  // namespace orvelui
