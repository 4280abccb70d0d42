// The editor's layout: fonts, tooltips, and every control in draw order with its place,
// tag, parameter and tooltip.
#include "EditorConstants.h"
#include "Editor.h"
#include "OrvelNormalizer.h"

namespace orvelui {

void LayoutEditor(OrvelNormalizer& /*plug*/, iplug::igraphics::IGraphics& ui) {
  ui.LoadFont(kFontRegular, kFontRegularFile);
  ui.LoadFont(kFontBold, kFontBoldFile);
  ui.EnableTooltips(true);
  ui.EnableMouseOver(true);
}

}  // namespace orvelui
