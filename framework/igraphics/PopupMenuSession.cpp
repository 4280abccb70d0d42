#include "PopupMenuSession.h"

#include <algorithm>

namespace iplug::igraphics {
namespace {

void ClearChoices(IPopupMenu& menu) {
  menu.SetChosenItemIdx(-1);
  for (int i = 0; i < menu.NItems(); ++i)
    if (IPopupMenu* submenu = menu.GetItem(i)->GetSubmenu()) ClearChoices(*submenu);
}

// A position along one axis that keeps a box of the given size inside 0..limit.
float Fit(float at, float size, float limit) { return std::max(0.0f, std::min(at, limit - size)); }

}  // namespace

PopupMenuSession::PopupMenuSession(IPopupMenu& root, const IRECT& anchor, float width, float height, const IText& style,
                                   const MeasureFunc& measure)
    : mStyle(style), mWidth(width), mHeight(height), mMeasure(measure) {
  ClearChoices(root);
  OpenLevel(root, anchor.L, anchor.B, LevelWidth(root, anchor.W()), anchor.L);
  // No room below the anchor: above it, when there is room there.
  PopupMenuLevel& level = mLevels.front();
  const float h = level.mBounds.H();
  if (anchor.B + h > mHeight && anchor.T - h >= 0.0f) {
    const float dy = (anchor.T - h) - level.mBounds.T;
    level.mBounds = level.mBounds.GetTranslated(0.0f, dy);
    for (IRECT& item : level.mItemBounds) item = item.GetTranslated(0.0f, dy);
  }
}

float PopupMenuSession::LevelWidth(const IPopupMenu& menu, float minWidth) const {
  float textWidth = 0.0f;
  for (int i = 0; i < menu.NItems(); ++i) {
    const IPopupMenu::Item* item = menu.GetItem(i);
    if (!item->GetIsSeparator()) textWidth = std::max(textWidth, mMeasure(mStyle, item->GetText()));
  }
  return std::max(minWidth, kTextInset + textWidth + kTextOutset);
}

void PopupMenuSession::OpenLevel(IPopupMenu& menu, float x, float y, float w, float alternativeX) {
  float h = 2.0f * kVerticalPadding;
  for (int i = 0; i < menu.NItems(); ++i) h += menu.GetItem(i)->GetIsSeparator() ? kSeparatorHeight : kItemHeight;
  if (x + w > mWidth && alternativeX >= 0.0f) x = alternativeX;
  x = Fit(x, w, mWidth);
  y = Fit(y, h, mHeight);

  PopupMenuLevel level;
  level.mMenu = &menu;
  level.mBounds = IRECT(x, y, x + w, y + h);
  float top = y + kVerticalPadding;
  for (int i = 0; i < menu.NItems(); ++i) {
    const float itemHeight = menu.GetItem(i)->GetIsSeparator() ? kSeparatorHeight : kItemHeight;
    level.mItemBounds.emplace_back(x, top, x + w, top + itemHeight);
    top += itemHeight;
  }
  mMenus.push_back(&menu);
  mLevels.push_back(std::move(level));
}

bool PopupMenuSession::Find(float x, float y, std::size_t& level, int& item) const {
  for (std::size_t l = mLevels.size(); l-- > 0;) {
    if (!mLevels[l].mBounds.Contains(x, y)) continue;
    level = l;
    item = -1;
    const std::vector<IRECT>& items = mLevels[l].mItemBounds;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].Contains(x, y)) item = static_cast<int>(i);
    return true;
  }
  return false;
}

void PopupMenuSession::OpenSubmenuOf(std::size_t level, int item) {
  mMenus.resize(level + 1);
  mLevels.resize(level + 1);
  const IPopupMenu::Item* entry = mMenus[level]->GetItem(item);
  if (!entry || !entry->GetEnabled() || !entry->GetSubmenu()) return;
  const IRECT parent = mLevels[level].mBounds;
  const IRECT row = mLevels[level].mItemBounds[static_cast<std::size_t>(item)];
  IPopupMenu& submenu = *entry->GetSubmenu();
  // Beside the parent to the right, else to its left; its first item level with the row.
  const float w = LevelWidth(submenu, 0.0f);
  OpenLevel(submenu, parent.R, row.T - kVerticalPadding, w, parent.L - w);
}

bool PopupMenuSession::OnMouseMove(float x, float y) {
  std::size_t level = 0;
  int item = -1;
  if (!Find(x, y, level, item)) return false;
  const IPopupMenu::Item* entry = mMenus[level]->GetItem(item);
  const bool usable = entry && entry->GetEnabled() && !entry->GetIsSeparator();
  const int highlight = usable ? item : -1;
  const IPopupMenu* wanted = usable ? entry->GetSubmenu() : nullptr;
  const IPopupMenu* open = mMenus.size() > level + 1 ? mMenus[level + 1] : nullptr;
  if (mLevels[level].mHighlighted == highlight && wanted == open) return false;
  mLevels[level].mHighlighted = highlight;
  if (wanted != open) OpenSubmenuOf(level, highlight);
  return true;
}

PopupMenuSession::Outcome PopupMenuSession::OnMouseDown(float x, float y) {
  std::size_t level = 0;
  int item = -1;
  if (!Find(x, y, level, item)) return {Outcome::kDismissed, nullptr};
  const IPopupMenu::Item* entry = mMenus[level]->GetItem(item);
  if (!entry || !entry->GetEnabled() || entry->GetIsSeparator()) return {};
  if (entry->GetSubmenu()) {
    mLevels[level].mHighlighted = item;
    if (mMenus.size() == level + 1 || mMenus[level + 1] != entry->GetSubmenu()) OpenSubmenuOf(level, item);
    return {};
  }
  mMenus[level]->SetChosenItemIdx(item);
  return {Outcome::kChosen, mMenus[level]};
}

PopupMenuSession::Outcome PopupMenuSession::OnKey(const IKeyPress& key) {
  if (key.VK == kVKEscape) return {Outcome::kDismissed, nullptr};
  return {};
}

}  // namespace iplug::igraphics
