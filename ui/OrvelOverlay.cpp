/*
 * Starts hidden. Show reveals the overlay and marks it dirty; Close hides it and marks every
 * control dirty. DrawBackdrop paints the dim layer and the panel, and records the language.
 */
#include "OrvelOverlay.h"

#include "IGraphics.h"
#include "Palette.h"
#include "UITypes.h"

namespace orvelui {

OrvelOverlay::OrvelOverlay(const IRECT& bounds, const IRECT& panel) : IControl(bounds), mPanel(panel) { Hide(true); }

void OrvelOverlay::OnMouseDown(float, float, const IMouseMod&) { Close(); }

void OrvelOverlay::Show() {
  Hide(false);
  SetDirty();
}

void OrvelOverlay::Close() {
  Hide(true);
  // Hiding leaves the area it covered stale, so every control below is marked dirty to repaint it.
  if (GetUI()) GetUI()->SetAllControlsDirty();
}

void OrvelOverlay::DrawBackdrop(iplug::igraphics::IGraphics& g) {
  // The recorded language is what AddChangedAreas compares with the global one.
  mDrawnLang = gLang.load();
  constexpr IColor kDim{140, 0, 0, 0};
  constexpr IColor kPanel{255, 22, 22, 22};
  g.FillRect(kDim, mRECT);
  g.FillRect(kPanel, mPanel);
  g.DrawRect(kColorAccent, mPanel, nullptr, 1.0f);
}

}  // namespace orvelui
