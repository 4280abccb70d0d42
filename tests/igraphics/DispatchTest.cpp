#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"

namespace {

using iplug::igraphics::IMouseMod;
using iplug::igraphics::IPopupMenu;
using iplug::igraphics::IRECT;
using orveltest::EventLog;
using orveltest::HostEvent;
using orveltest::kProbeGain;
using Dispatch = orveltest::UIFixture;

TEST_F(Dispatch, APressGoesToTheTopmostVisibleEnabledControlThatAcceptsTheMouse) {
  // Three controls stacked over the same area in attach order: low, mid, top.
  enum EState { kNormal, kHidden, kDisabled, kIgnoresMouse };
  struct Case {
    const char* what;
    EState low, mid, top;
    float x, y;
    const char* expected;  // "" for none
  };
  const Case cases[] = {
      {"the one attached last wins", kNormal, kNormal, kNormal, 50, 50, "top"},
      {"a hidden control is passed over", kNormal, kNormal, kHidden, 50, 50, "mid"},
      {"a disabled control is passed over", kNormal, kNormal, kDisabled, 50, 50, "mid"},
      {"a control that ignores the mouse is passed over", kNormal, kIgnoresMouse, kIgnoresMouse, 50, 50, "low"},
      {"nothing under the point", kNormal, kNormal, kNormal, 150, 150, ""},
      {"left and top edges belong to the control", kHidden, kHidden, kNormal, 10, 10, "top"},
      {"right and bottom edges do not", kHidden, kHidden, kNormal, 100, 100, ""},
      {"a control only partly covered is hit where it is uncovered", kNormal, kNormal, kNormal, 5, 5, "low"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    graphics.RemoveAllControls();
    log.clear();
    orveltest::Probe* low = AddProbe(IRECT(0, 0, 100, 100), "low");
    orveltest::Probe* mid = AddProbe(IRECT(10, 10, 100, 100), "mid");
    orveltest::Probe* top = AddProbe(IRECT(10, 10, 100, 100), "top");
    for (auto [probe, state] : {std::pair{low, c.low}, std::pair{mid, c.mid}, std::pair{top, c.top}}) {
      probe->Hide(state == kHidden);
      probe->SetDisabled(state == kDisabled);
      probe->SetIgnoreMouse(state == kIgnoresMouse);
    }
    Click(c.x, c.y);
    const EventLog expected =
        *c.expected ? EventLog{std::string(c.expected) + ":down", std::string(c.expected) + ":up"} : EventLog{};
    EXPECT_EQ(log, expected);
  }
}

TEST_F(Dispatch, TheControlPressedKeepsTheMouseUntilTheRelease) {
  AddProbe(IRECT(0, 0, 50, 50), "a");
  AddProbe(IRECT(50, 0, 100, 50), "b");
  Press(10, 10);
  graphics.OnMouseMove(80, 10, IMouseMod(true));    // over b, still a's drag
  graphics.OnMouseMove(300, 200, IMouseMod(true));  // outside the window
  graphics.OnMouseMove(300, 200, IMouseMod(true));  // no movement, no drag
  Press(80, 10, IMouseMod(false, true));            // a second button while one is held
  Release(300, 200);
  graphics.OnMouseMove(80, 10, IMouseMod());  // after the release: no drag
  EXPECT_EQ(log, (EventLog{"a:down", "a:drag", "a:drag", "a:up"}));
}

TEST_F(Dispatch, TheWheelGoesToTheTopmostControlUnderThePointer) {
  AddProbe(IRECT(0, 0, 100, 100), "low");
  orveltest::Probe* top = AddProbe(IRECT(0, 0, 50, 50), "top");
  graphics.OnMouseWheel(10, 10, IMouseMod(), 1.0f);
  graphics.OnMouseWheel(70, 70, IMouseMod(), -1.0f);
  top->SetIgnoreMouse(true);
  graphics.OnMouseWheel(10, 10, IMouseMod(), 1.0f);
  graphics.OnMouseWheel(200, 200, IMouseMod(), 1.0f);
  EXPECT_EQ(log, (EventLog{"top:wheel", "low:wheel", "low:wheel"}));
}

TEST_F(Dispatch, OpenPromptsAndMenusSwallowEveryClickAndTheWheel) {
  orveltest::Probe* below = AddProbe(IRECT(0, 0, 400, 300), "below", kProbeGain);
  below->DisablePrompt(false);

  below->PromptUserInput(IRECT(100, 100, 160, 120));
  graphics.OnMouseWheel(10, 10, IMouseMod(), 1.0f);
  Click(110, 110);  // inside the prompt: stays open
  EXPECT_TRUE(graphics.IsTextEntryOpen());
  Click(10, 10);  // outside: closes it, reaches no control
  EXPECT_FALSE(graphics.IsTextEntryOpen());

  IPopupMenu menu;
  menu.AddItem("one");
  graphics.CreatePopupMenu(*below, menu, IRECT(200, 50, 260, 70));
  graphics.OnMouseWheel(10, 10, IMouseMod(), 1.0f);
  Click(10, 280);  // outside the menu: dismisses it, reaches no control
  EXPECT_FALSE(graphics.IsPopupMenuOpen());

  EXPECT_EQ(log, (EventLog{"below:menu-dismissed"}));
  Click(10, 10);
  EXPECT_EQ(log.back(), "below:up");
}

TEST_F(Dispatch, ARightPressOnAParameterControlGoesOnlyToTheHostsContextMenu) {
  AddProbe(IRECT(0, 0, 50, 50), "bound", kProbeGain);
  AddProbe(IRECT(50, 0, 100, 50), "free");
  const IMouseMod right(false, true);
  Click(20, 30, right);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(host.events, (std::vector<HostEvent>{{HostEvent::kContextMenu, kProbeGain, -1.0, 20.0f, 30.0f}}));

  host.events.clear();
  Click(60, 30, right);  // no parameter: an ordinary press with the right button
  EXPECT_EQ(log, (EventLog{"free:down-right", "free:up"}));
  EXPECT_TRUE(host.events.empty());

  delegate.SetHostConnection(nullptr);  // the standalone: nothing at all
  log.clear();
  Click(20, 30, right);
  EXPECT_TRUE(log.empty());
}

TEST_F(Dispatch, MouseOverFollowsThePointerOnlyWhileEnabled) {
  AddProbe(IRECT(0, 0, 50, 50), "a");
  orveltest::Probe* b = AddProbe(IRECT(50, 0, 100, 50), "b");
  graphics.OnMouseMove(10, 10, IMouseMod());
  EXPECT_TRUE(log.empty());

  graphics.EnableMouseOver(true);
  graphics.OnMouseMove(10, 10, IMouseMod());
  graphics.OnMouseMove(20, 10, IMouseMod());
  graphics.OnMouseMove(60, 10, IMouseMod());
  EXPECT_TRUE(b->GetMouseIsOver());
  graphics.OnMouseMove(60, 200, IMouseMod());
  EXPECT_FALSE(b->GetMouseIsOver());
  graphics.OnMouseMove(60, 10, IMouseMod());
  graphics.OnMouseOut();
  EXPECT_EQ(log, (EventLog{"a:over", "a:over", "a:out", "b:over", "b:out", "b:over", "b:out"}));

  log.clear();
  graphics.OnMouseMove(10, 10, IMouseMod());
  graphics.EnableMouseOver(false);  // the control under the pointer hears that it left
  graphics.OnMouseMove(60, 10, IMouseMod());
  EXPECT_EQ(log, (EventLog{"a:over", "a:out"}));
}

}  // namespace
