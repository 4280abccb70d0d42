/*
 * Scales a style's size by the allowed width over the measured one: text 200 wide in 150 gets 0.75
 * times.
 */
#include "TextFit.h"

namespace orvelui {

void ShrinkToFit(iplug::igraphics::IGraphics& g, iplug::igraphics::IText& style, const char* str, float maxWidth) {
  iplug::igraphics::IRECT measured;
  const float width = g.MeasureText(style, str, measured);
  if (width > maxWidth && width > 0.0f) style.mSize *= maxWidth / width;
}

}  // namespace orvelui
