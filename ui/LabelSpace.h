#pragma once
// Labels that claim the space they are drawn in: a draw keeps the measured boxes of the
// texts that must stay readable, and a lesser label drawn later where it would overlap one
// of them is left out. Boxes are the framework's text measure: the text's width by its
// size, aligned as the style aligns it. User-interface thread; editor units; nothing is
// allocated.
#include <array>

#include "UITypes.h"

namespace orvelui {

class LabelSpace {
 public:
  // Room for the graph's target label and its two time labels.
  static constexpr int kCapacity = 3;

  // Draws str in style aligned in bounds and keeps its measured box (an empty text, or one
  // beyond the capacity, is not kept).
  void DrawKept(IGraphics& g, const IText& style, const char* str, const IRECT& bounds);
  // Draws str in style aligned in bounds unless its measured box overlaps a kept one;
  // boxes that only touch do not overlap.
  void DrawIfClear(IGraphics& g, const IText& style, const char* str, const IRECT& bounds) const;

 private:
  std::array<IRECT, kCapacity> mKept{};
  int mCount = 0;
};

}  // namespace orvelui
