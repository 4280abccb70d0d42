/*
 * Draws one button as a rounded rectangle inset by half a unit, filled with a faint tint of the
 * colour when active or the panel colour otherwise, outlined in the colour, with the label centred
 * in bold when active.
 */
#include "ButtonLook.h"

#include "EditorConstants.h"
#include "Palette.h"
#include "UITypes.h"

namespace orvelui {

void DrawButtonLook(IGraphics& g, const IRECT& bounds, const std::string& label, const IColor& color, bool active) {
  constexpr float kCorner = 4.0f;
  // Negative padding shrinks the rectangle on every side.
  const IRECT r = bounds.GetPadded(-0.5f);
  g.FillRoundRect(active ? color.WithAlpha(64) : kColorPanel, r, kCorner);
  g.DrawRoundRect(active ? color : color.WithAlpha(102), r, kCorner, nullptr, 1.0f);
  const IText style(12.0f, active ? color : color.WithAlpha(140), active ? kFontBold : kFontRegular);
  g.DrawText(style, label.c_str(), bounds);
}

}  // namespace orvelui
