#pragma once
// Shrinking a text style so that one line of text fits a width: lines are never wrapped.
// User-interface thread; editor units.
#include "IGraphics.h"
#include "IText.h"

namespace orvelui {

// When str in style is wider than maxWidth, the style's size shrinks in proportion so that
// it just fits; otherwise the style is left as it is.
void ShrinkToFit(iplug::igraphics::IGraphics& g, iplug::igraphics::IText& style, const char* str, float maxWidth);

}  // namespace orvelui
