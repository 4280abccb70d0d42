#pragma once
// What the framework's own overlays show, laid out by the user-interface context and handed
// to the drawing back end to paint: the value prompt, the open popup menus and the tooltip.
// The context decides positions and sizes (it hit-tests them); the back end decides the look.
// Editor units. User-interface thread.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "IPopupMenu.h"
#include "IRECT.h"
#include "IText.h"

namespace iplug::igraphics {

struct TextEntryView {
  IText mText;  // font, size, alignment and the prompt's colours (mTextEntryBGColor/FGColor)
  IRECT mBounds;
  std::string_view mStr;
  int mCaret = 0;           // byte position of the caret in mStr
  int mSelectionStart = 0;  // selected bytes [start, end); equal when nothing is selected
  int mSelectionEnd = 0;
};

// One open menu: the menu opened first, or a submenu opened from the level before it.
struct PopupMenuLevel {
  const IPopupMenu* mMenu = nullptr;
  IRECT mBounds;
  std::vector<IRECT> mItemBounds;  // one per item of mMenu, in order
  int mHighlighted = -1;           // the item under the mouse, -1 for none
};

struct PopupMenuView {
  IText mText;  // the items' font and size
  std::span<const PopupMenuLevel> mLevels;
};

struct TooltipView {
  IText mText;
  IRECT mBounds;                        // the whole box
  std::span<const std::string> mLines;  // already wrapped to the box, top to bottom
  float mLineHeight = 0.0f;
  float mPadding = 0.0f;  // between the box's edge and the text
};

}  // namespace iplug::igraphics
