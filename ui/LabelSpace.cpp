#include "LabelSpace.h"

#include <cstddef>

namespace orvelui {
namespace {

bool Overlap(const IRECT& a, const IRECT& b) { return a.L < b.R && b.L < a.R && a.T < b.B && b.T < a.B; }

IRECT Measured(IGraphics& g, const IText& style, const char* str, const IRECT& bounds) {
  IRECT box = bounds;
  g.MeasureText(style, str, box);
  return box;
}

}  // namespace

void LabelSpace::DrawKept(IGraphics& g, const IText& style, const char* str, const IRECT& bounds) {
  if (str && *str && mCount < kCapacity) mKept[static_cast<std::size_t>(mCount++)] = Measured(g, style, str, bounds);
  g.DrawText(style, str, bounds);
}

void LabelSpace::DrawIfClear(IGraphics& g, const IText& style, const char* str, const IRECT& bounds) const {
  const IRECT box = Measured(g, style, str, bounds);
  for (int i = 0; i < mCount; ++i)
    if (Overlap(box, mKept[static_cast<std::size_t>(i)])) return;
  g.DrawText(style, str, bounds);
}

}  // namespace orvelui
