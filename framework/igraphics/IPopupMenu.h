#pragma once
// A popup menu: items with text, flags and tags, separators, submenus that the menu owns, a
// completion function per menu and the index of the chosen item. IGraphics::CreatePopupMenu
// opens it; when an item is chosen, the menu that holds it gets the chosen index and its
// completion function is called with that menu; when the menu is dismissed, the function of
// the menu that was opened is called with null. User-interface thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace iplug::igraphics {

class IPopupMenu;
using IPopupFunction = std::function<void(IPopupMenu* pMenu)>;

class IPopupMenu {
 public:
  class Item {
   public:
    enum EFlags : int { kNoFlags = 0, kDisabled = 1 << 0, kChecked = 1 << 1, kSeparator = 1 << 2 };

    explicit Item(const char* str, int flags = kNoFlags, int tag = -1);
    // An item that opens pSubmenu, which it owns from now on.
    Item(const char* str, IPopupMenu* pSubmenu, int tag = -1);
    ~Item();
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    const char* GetText() const { return mText.c_str(); }
    int GetFlags() const { return mFlags; }
    bool GetEnabled() const { return (mFlags & kDisabled) == 0; }
    bool GetChecked() const { return (mFlags & kChecked) != 0; }
    bool GetIsSeparator() const { return (mFlags & kSeparator) != 0; }
    int GetTag() const { return mTag; }
    IPopupMenu* GetSubmenu() const { return mSubmenu.get(); }
    // An enabled item that opens no submenu and is no separator.
    bool GetIsChoosable() const { return GetEnabled() && !GetIsSeparator() && !mSubmenu; }

   private:
    std::string mText;
    int mFlags;
    int mTag;
    std::unique_ptr<IPopupMenu> mSubmenu;
  };

  explicit IPopupMenu(const char* rootTitle = "");
  ~IPopupMenu();
  IPopupMenu(const IPopupMenu&) = delete;
  IPopupMenu& operator=(const IPopupMenu&) = delete;

  int NItems() const { return static_cast<int>(mItems.size()); }
  // Null outside 0..NItems()-1.
  Item* GetItem(int index) const;

  // Each AddItem takes ownership of what it is given and inserts at index, or appends when
  // index is outside 0..NItems(). Returns the new item (null for a null pItem).
  Item* AddItem(Item* pItem, int index = -1);
  Item* AddItem(const char* str, int index = -1, int itemFlags = Item::kNoFlags);
  Item* AddItem(const char* str, IPopupMenu* pSubmenu, int index = -1);
  Item* AddSeparator(int index = -1);

  // -1: nothing chosen.
  void SetChosenItemIdx(int index) { mChosenItemIdx = index; }
  int GetChosenItemIdx() const { return mChosenItemIdx; }
  // The chosen item; null when none is chosen or the index is outside the items.
  Item* GetChosenItem() const { return GetItem(mChosenItemIdx); }

  void SetFunction(IPopupFunction func) { mFunction = std::move(func); }
  const IPopupFunction& GetFunction() const { return mFunction; }

  const char* GetRootTitle() const { return mRootTitle.c_str(); }

  // Deletes every item and submenu and forgets the choice; keeps the function and title.
  void Clear();

 private:
  std::string mRootTitle;
  std::vector<std::unique_ptr<Item>> mItems;
  int mChosenItemIdx = -1;
  IPopupFunction mFunction;
};

}  // namespace iplug::igraphics
