#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UIFixture.h"

namespace {

using iplug::igraphics::DrawCall;
using iplug::igraphics::EDrawOp;
using iplug::igraphics::IPopupMenu;
using iplug::igraphics::IRECT;
using orveltest::EventLog;

TEST(IPopupMenu, ItemsSubmenusAndTheChoiceBelongToTheMenu) {
  IPopupMenu menu("root");
  auto alive = std::make_shared<int>(0);
  auto* submenu = new IPopupMenu;
  submenu->SetFunction([alive](IPopupMenu*) {});
  menu.AddItem("b");
  menu.AddItem("a", 0);  // inserted first
  menu.AddItem("group", submenu);
  menu.AddSeparator();
  menu.AddItem(new IPopupMenu::Item("tagged", IPopupMenu::Item::kChecked, 1000), 99);  // out of range: appended
  ASSERT_EQ(menu.NItems(), 5);
  EXPECT_STREQ(menu.GetItem(0)->GetText(), "a");
  EXPECT_EQ(menu.GetItem(2)->GetSubmenu(), submenu);
  EXPECT_FALSE(menu.GetItem(2)->GetIsChoosable());
  EXPECT_TRUE(menu.GetItem(3)->GetIsSeparator());
  EXPECT_TRUE(menu.GetItem(4)->GetChecked());
  EXPECT_EQ(menu.GetItem(4)->GetTag(), 1000);
  EXPECT_EQ(menu.GetItem(5), nullptr);
  EXPECT_EQ(menu.GetChosenItem(), nullptr);
  menu.SetChosenItemIdx(4);
  EXPECT_EQ(menu.GetChosenItem()->GetTag(), 1000);
  menu.SetChosenItemIdx(7);
  EXPECT_EQ(menu.GetChosenItem(), nullptr);

  menu.SetFunction([](IPopupMenu*) {});
  menu.SetChosenItemIdx(0);
  EXPECT_EQ(alive.use_count(), 2);
  menu.Clear();  // deletes the submenu with its function
  EXPECT_EQ(alive.use_count(), 1);
  EXPECT_EQ(menu.NItems(), 0);
  EXPECT_EQ(menu.GetChosenItemIdx(), -1);
  EXPECT_TRUE(menu.GetFunction());
  EXPECT_STREQ(menu.GetRootTitle(), "root");
}

// A menu like the preset menu: two entries opening submenus, a separator, two actions.
class PopupMenu : public orveltest::UIFixture {
 protected:
  PopupMenu() {
    button = AddProbe(kButton, "button");
    menu.SetFunction([this](IPopupMenu* m) { calls.push_back({m, m ? m->GetChosenItemIdx() : -1}); });
    for (const char* group : {"Streaming", "Broadcast"}) {
      auto* submenu = new IPopupMenu;
      submenu->AddItem(new IPopupMenu::Item((std::string(group) + " 1").c_str(), 0, 1));
      submenu->AddItem(new IPopupMenu::Item((std::string(group) + " 2").c_str(), 0, 2));
      submenu->AddItem(new IPopupMenu::Item("off", IPopupMenu::Item::kDisabled, 3));
      submenu->SetFunction(menu.GetFunction());
      menu.AddItem(group, submenu);
    }
    menu.AddSeparator();
    menu.AddItem(new IPopupMenu::Item("Save", 0, 1000));
    menu.AddItem(new IPopupMenu::Item("Disabled", IPopupMenu::Item::kDisabled, 1001));
  }
  void Open() {
    Press(kButton.MW(), kButton.MH());
    graphics.CreatePopupMenu(*button, menu, kButton);
    Release(kButton.MW(), kButton.MH());
  }
  // The item drawn with this text in the current frame.
  DrawCall Item(const char* text) {
    for (const DrawCall& call : FrameCallsOf(EDrawOp::PopupMenuItem))
      if (call.text == text) return call;
    ADD_FAILURE() << "no item " << text;
    return {};
  }
  void MoveTo(const DrawCall& item) { graphics.OnMouseMove(item.rect.MW(), item.rect.MH(), {}); }
  void ClickOn(const DrawCall& item) { Click(item.rect.MW(), item.rect.MH()); }

  struct Call {
    IPopupMenu* menu;
    int chosen;
    bool operator==(const Call&) const = default;
  };
  const IRECT kButton = IRECT(100, 20, 180, 40);
  orveltest::Probe* button = nullptr;
  IPopupMenu menu;
  std::vector<Call> calls;
};

TEST_F(PopupMenu, AChoiceInASubmenuReachesThatSubmenusFunctionWithTheSubmenu) {
  Open();
  const auto levels = FrameCallsOf(EDrawOp::PopupMenu);
  ASSERT_EQ(levels.size(), 1u);
  EXPECT_EQ(levels[0].rect.T, kButton.B);  // below the button
  EXPECT_EQ(levels[0].rect.L, kButton.L);

  MoveTo(Item("Broadcast"));
  EXPECT_TRUE(Item("Broadcast").highlighted);
  const DrawCall second = Item("Broadcast 2");
  EXPECT_GE(second.rect.L, levels[0].rect.R);  // the submenu opens to the right
  MoveTo(second);
  ClickOn(second);

  IPopupMenu* broadcast = menu.GetItem(1)->GetSubmenu();
  EXPECT_EQ(calls, (std::vector<Call>{{broadcast, 1}}));
  EXPECT_EQ(broadcast->GetChosenItem()->GetTag(), 2);
  EXPECT_EQ(menu.GetChosenItemIdx(), -1);
  EXPECT_FALSE(graphics.IsPopupMenuOpen());
  EXPECT_EQ(log, (EventLog{"button:down", "button:menu-chosen"}));
  EXPECT_TRUE(FrameCallsOf(EDrawOp::PopupMenu).empty());
}

TEST_F(PopupMenu, AChoiceInTheMenuItselfAndAReopeningThatForgetsTheOldChoice) {
  Open();
  ClickOn(Item("Save"));
  EXPECT_EQ(calls, (std::vector<Call>{{&menu, 3}}));

  Open();
  EXPECT_EQ(menu.GetChosenItemIdx(), -1);
  ClickOn(Item("Streaming"));  // a press opens the submenu too
  ClickOn(Item("Streaming 1"));
  EXPECT_EQ(calls.back(), (Call{menu.GetItem(0)->GetSubmenu(), 0}));
}

TEST_F(PopupMenu, DisabledItemsAndSeparatorsAreNotChosenAndKeepTheMenuOpen) {
  Open();
  ClickOn(Item("Disabled"));
  MoveTo(Item("Disabled"));
  EXPECT_FALSE(Item("Disabled").highlighted);
  MoveTo(Item(""));  // the separator
  ClickOn(Item(""));
  MoveTo(Item("Streaming"));
  ClickOn(Item("off"));
  EXPECT_TRUE(graphics.IsPopupMenuOpen());
  EXPECT_TRUE(calls.empty());
}

TEST_F(PopupMenu, DismissingReportsNullToTheMenuThatWasOpened) {
  Open();
  MoveTo(Item("Streaming"));
  Click(390, 290);  // outside every open menu
  EXPECT_FALSE(graphics.IsPopupMenuOpen());
  Open();
  Key(iplug::igraphics::kVKEscape);
  EXPECT_FALSE(graphics.IsPopupMenuOpen());
  EXPECT_EQ(calls, (std::vector<Call>{{nullptr, -1}, {nullptr, -1}}));
  EXPECT_EQ(log, (EventLog{"button:down", "button:menu-dismissed", "button:down", "button:menu-dismissed"}));
}

TEST_F(PopupMenu, TheMenuStaysInsideTheWindow) {
  // At the bottom right: above the anchor, and the submenu to the left.
  button->SetRECT(IRECT(330, 270, 400, 290));
  graphics.CreatePopupMenu(*button, menu, button->GetRECT());
  const DrawCall root = FrameCallsOf(EDrawOp::PopupMenu).at(0);
  EXPECT_EQ(root.rect.B, 270.0f);
  EXPECT_LE(root.rect.R, static_cast<float>(kWidth));
  MoveTo(Item("Streaming"));
  const DrawCall sub = FrameCallsOf(EDrawOp::PopupMenu).at(1);
  EXPECT_LE(sub.rect.R, root.rect.L);
  EXPECT_GE(sub.rect.L, 0.0f);
}

}  // namespace
