#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"

namespace {

using iplug::igraphics::IMouseMod;
using iplug::igraphics::IPopupMenu;
using iplug::igraphics::IRECT;
using orveltest::EventLog;
using orveltest::kProbeGain;

// A relayout as the idle handler does it: every control removed, a new one attached at the
// same place.
class RelayoutDuringAClick : public orveltest::UIFixture {
 protected:
  void Relayout() {
    graphics.RemoveAllControls();
    AddProbe(IRECT(0, 0, 100, 100), "new", kProbeGain);
  }
};

TEST_F(RelayoutDuringAClick, ThePressEndsItsGestureAndLaterEventsReachOnlyNewControls) {
  orveltest::Probe* old = AddProbe(IRECT(0, 0, 100, 100), "old", kProbeGain);
  old->onDown = [&] {
    Relayout();
    old->SetTooltip("still usable");  // the removed control outlives the press's handling
  };
  Press(10, 10);
  EXPECT_EQ(graphics.NControls(), 1);
  EXPECT_EQ(Gestures(), (std::vector<std::string>{"B0", "E0"}));
  graphics.OnMouseMove(10, 30, IMouseMod(true));
  Release(10, 30);
  clock.AdvanceMs(10);
  Click(10, 10);  // a fresh press, not a double-click
  EXPECT_EQ(log, (EventLog{"old:down", "new:down", "new:up"}));
  EXPECT_EQ(Gestures(), (std::vector<std::string>{"B0", "E0", "B0", "E0"}));
}

TEST_F(RelayoutDuringAClick, ThePromptClosesWithoutAResult) {
  orveltest::Probe* old = AddProbe(IRECT(0, 0, 100, 100), "old", kProbeGain);
  old->DisablePrompt(false);
  old->PromptUserInput(IRECT(200, 200, 260, 220));
  Type("9");
  Relayout();
  EXPECT_FALSE(graphics.IsTextEntryOpen());
  Key(iplug::igraphics::kVKReturn);
  EXPECT_EQ(Plain(kProbeGain), 0.0);
  EXPECT_TRUE(host.events.empty());
}

TEST_F(RelayoutDuringAClick, AnOpenMenuIsDismissedAndItsOwnerForgotten) {
  orveltest::Probe* old = AddProbe(IRECT(0, 0, 100, 100), "old");
  IPopupMenu menu;
  menu.AddItem("item");
  std::vector<IPopupMenu*> results{&menu};
  menu.SetFunction([&](IPopupMenu* m) { results.push_back(m); });
  graphics.CreatePopupMenu(*old, menu, IRECT(200, 20, 260, 40));
  Relayout();
  EXPECT_FALSE(graphics.IsPopupMenuOpen());
  EXPECT_EQ(results, (std::vector<IPopupMenu*>{&menu, nullptr}));
  EXPECT_TRUE(log.empty());  // the removed owner hears nothing
}

TEST_F(RelayoutDuringAClick, HoverAndTooltipForgetTheRemovedControls) {
  graphics.EnableTooltips(true);
  orveltest::Probe* old = AddProbe(IRECT(0, 0, 100, 100), "old");
  old->SetTooltip("old tip");
  graphics.OnMouseMove(10, 10, IMouseMod());
  clock.AdvanceMs(600);
  graphics.OnFrameTick();
  ASSERT_TRUE(graphics.IsTooltipShown());
  Relayout();
  EXPECT_FALSE(graphics.IsTooltipShown());
  graphics.OnMouseMove(20, 20, IMouseMod());
  graphics.OnFrameTick();
  EXPECT_EQ(log, (EventLog{"old:over", "new:over"}));
}

}  // namespace
