/*
 * Lays the help lines out one per 21-unit row inside the inset panel, shifted up by the scroll
 * amount, which is always clamped to ScrollBound: the content height plus one spare row minus the
 * inner height. Show resets the scroll before showing the overlay, and each wheel notch moves it
 * and redraws. Draw clips to the inner area, skips rows wholly outside it and adds the scrollbar
 * only when there is overflow.
 */
#include "OrvelHelp.h"

#include <algorithm>

#include "EditorConstants.h"
#include "HelpText.h"
#include "IGraphics.h"
#include "Palette.h"
#include "TextFit.h"
#include "UITypes.h"

namespace orvelui {

OrvelHelp::OrvelHelp(const IRECT& bounds, const IRECT& panel) : OrvelOverlay(bounds, panel) {}

void OrvelHelp::Show() {
  mScroll = 0.0f;
  OrvelOverlay::Show();
}

float OrvelHelp::ScrollBound() const {
  const float content = static_cast<float>(HelpLines().size()) * kLinePitch;
  // Example: 30 lines with an inner height of 400 give 630 + 21 - 400 = 251 units of scroll; text
  // shorter than the inner area gives 0.
  return std::max(content + kLinePitch - Inner().H(), 0.0f);
}

void OrvelHelp::OnMouseDown(float x, float y, const IMouseMod&) {
  if (mPanel.Contains(x, y)) return;
  Close();
}

void OrvelHelp::OnMouseWheel(float, float, const IMouseMod&, float d) {
  // A positive wheel delta lowers the scroll, toward the top. The min comes before the max, so a
  // bound of 0 still yields 0.
  mScroll = std::max(std::min(mScroll - d * kWheelStep, ScrollBound()), 0.0f);
  SetDirty();
}

void OrvelHelp::Draw(IGraphics& g) {
  DrawBackdrop(g);
  const IRECT inner = Inner();
  g.PathClipRegion(inner);
  const std::span<const char* const> lines = HelpLines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const float top = inner.T - mScroll + kLinePitch * static_cast<float>(i);
    // The row is skipped only when it lies entirely above or below the inner area; rows cut by an
    // edge are drawn and clipped.
    if (inner.T > top + kLinePitch || top > inner.B) continue;
    const char* line = lines[i];
    IText style = IsHelpHeading(line) ? IText(15.0f * 1.2f, kColorAccent, kFontBold, EAlign::Near, EVAlign::Middle)
                                      : IText(14.0f * 1.2f, kColorText, kFontRegular, EAlign::Near, EVAlign::Middle);
    ShrinkToFit(g, style, line, kTextWidth);
    g.DrawText(style, line, IRECT(inner.L, top, inner.L + kTextWidth, top + kLinePitch));
  }
  // The empty rectangle clears the clip, so later drawing is no longer limited to the text area.
  g.PathClipRegion(IRECT());
  const float overflow = ScrollBound();
  if (overflow > 0.0f) DrawScrollbar(g, overflow);
}

void OrvelHelp::DrawScrollbar(IGraphics& g, float overflow) const {
  constexpr float kBarWidth = 4.0f, kCorner = 2.0f, kMinThumb = 24.0f;
  constexpr IColor kTrack{255, 40, 40, 40};
  const IRECT inner = Inner();
  const float content = static_cast<float>(HelpLines().size()) * kLinePitch;
  g.FillRoundRect(kTrack, IRECT(inner.R - kBarWidth, inner.T, inner.R, inner.B), kCorner);
  // The thumb's share of the track matches the visible share of the content, with a minimum of 24
  // units. Example: inner height 400 and content 800 give 200. Content is non-zero here because
  // overflow is positive.
  const float thumb = std::max(inner.H() * inner.H() / content, kMinThumb);
  // The thumb moves from the track's top to its bottom as the scroll goes from 0 to overflow.
  const float top = inner.T + mScroll / overflow * (inner.H() - thumb);
  g.FillRoundRect(kColorAccent.WithAlpha(153), IRECT(inner.R - kBarWidth, top, inner.R, top + thumb), kCorner);
}

}  // namespace orvelui
