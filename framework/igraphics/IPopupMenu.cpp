#include "IPopupMenu.h"

namespace iplug::igraphics {

IPopupMenu::Item::Item(const char* str, int flags, int tag) : mText(str ? str : ""), mFlags(flags), mTag(tag) {}

IPopupMenu::Item::Item(const char* str, IPopupMenu* pSubmenu, int tag)
    : mText(str ? str : ""), mFlags(kNoFlags), mTag(tag), mSubmenu(pSubmenu) {}

IPopupMenu::Item::~Item() = default;

IPopupMenu::IPopupMenu(const char* rootTitle) : mRootTitle(rootTitle ? rootTitle : "") {}

IPopupMenu::~IPopupMenu() = default;

IPopupMenu::Item* IPopupMenu::GetItem(int index) const {
  if (index < 0 || index >= NItems()) return nullptr;
  return mItems[static_cast<std::size_t>(index)].get();
}

IPopupMenu::Item* IPopupMenu::AddItem(Item* pItem, int index) {
  if (!pItem) return nullptr;
  std::unique_ptr<Item> item(pItem);
  const auto at = index >= 0 && index <= NItems() ? mItems.begin() + index : mItems.end();
  mItems.insert(at, std::move(item));
  return pItem;
}

IPopupMenu::Item* IPopupMenu::AddItem(const char* str, int index, int itemFlags) {
  return AddItem(new Item(str, itemFlags), index);
}

IPopupMenu::Item* IPopupMenu::AddItem(const char* str, IPopupMenu* pSubmenu, int index) {
  return AddItem(new Item(str, pSubmenu), index);
}

IPopupMenu::Item* IPopupMenu::AddSeparator(int index) { return AddItem(new Item("", Item::kSeparator), index); }

void IPopupMenu::Clear() {
  mItems.clear();
  mChosenItemIdx = -1;
}

}  // namespace iplug::igraphics
