#pragma once
// An open popup menu: where the menu and each open submenu sit, which item is under the
// mouse, and what a press or key does. The user-interface context owns one while a menu is
// open and has the back end draw it. Menus stay owned by their caller and must not change
// while open. Editor units. User-interface thread.
#include <functional>
#include <vector>

#include "IMouseMod.h"
#include "IPopupMenu.h"
#include "OverlayViews.h"

namespace iplug::igraphics {

class PopupMenuSession {
 public:
  static constexpr float kItemHeight = 22.0f;
  static constexpr float kSeparatorHeight = 9.0f;
  static constexpr float kVerticalPadding = 4.0f;  // above the first and below the last item
  static constexpr float kTextInset = 24.0f;       // left of the text: margin and check-mark column
  static constexpr float kTextOutset = 24.0f;      // right of the text: margin and submenu-arrow column

  // The width of a text in a style, in units.
  using MeasureFunc = std::function<float(const IText& style, const char* str)>;

  struct Outcome {
    enum EKind { kNone, kChosen, kDismissed };
    EKind kind = kNone;
    IPopupMenu* menu = nullptr;  // kChosen: the menu holding the chosen item
  };

  // Opens root below anchor (above it when there is no room below), at least as wide as
  // the anchor, kept inside the window of width x height. Clears the choice of the root
  // and of every submenu.
  PopupMenuSession(IPopupMenu& root, const IRECT& anchor, float width, float height, const IText& style,
                   const MeasureFunc& measure);

  // Highlights the item under the pointer and opens its submenu, closing deeper ones.
  // Returns whether anything changed.
  bool OnMouseMove(float x, float y);
  // On a choosable item: that item becomes its menu's choice (kChosen). On an item with a
  // submenu: opens it. Elsewhere inside an open menu: nothing. Outside every open menu:
  // kDismissed.
  Outcome OnMouseDown(float x, float y);
  // Escape dismisses; other keys change nothing.
  Outcome OnKey(const IKeyPress& key);

  IPopupMenu& GetRoot() const { return *mMenus.front(); }
  PopupMenuView GetView() const { return PopupMenuView{mStyle, mLevels}; }

 private:
  // Wide enough for the longest item text, and at least minWidth.
  float LevelWidth(const IPopupMenu& menu, float minWidth) const;
  // Lays out menu, w wide, at (x, y) moved to stay inside the window; alternativeX is used
  // when x would pass the right edge.
  void OpenLevel(IPopupMenu& menu, float x, float y, float w, float alternativeX);
  // The deepest open level containing the point and the item under it (-1 for none).
  bool Find(float x, float y, std::size_t& level, int& item) const;
  // Closes every level after level, then opens the submenu of item when it has one.
  void OpenSubmenuOf(std::size_t level, int item);

  IText mStyle;
  float mWidth, mHeight;
  MeasureFunc mMeasure;
  std::vector<IPopupMenu*> mMenus;  // one per level
  std::vector<PopupMenuLevel> mLevels;
};

}  // namespace iplug::igraphics
