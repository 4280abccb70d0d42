#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "UIFixture.h"

namespace {

using iplug::igraphics::IGraphics;
using iplug::igraphics::IMouseMod;
using iplug::igraphics::IPopupMenu;
using iplug::igraphics::IRECT;
using orveltest::EventLog;
using orveltest::kProbeGain;
using DoubleClick = orveltest::UIFixture;

constexpr std::int64_t kMs = 1'000'000;

TEST_F(DoubleClick, ASecondPressIsADoubleClickOnlyOnTheSameControlSoonAndNearby) {
  struct Press {
    float x, y;
    std::int64_t afterNs;  // since the previous press
    bool right;
  };
  struct Case {
    const char* what;
    std::vector<Press> presses;
    EventLog expected;  // the events of the presses (releases left out)
  };
  const std::int64_t kLimit = IGraphics::kDoubleClickNs;
  const Case cases[] = {
      {"quick and in place", {{10, 10, 0, false}, {10, 10, kLimit, false}}, {"a:down", "a:dbl"}},
      {"too late", {{10, 10, 0, false}, {10, 10, kLimit + 1, false}}, {"a:down", "a:down"}},
      {"moved too far", {{10, 10, 0, false}, {16, 10, 100 * kMs, false}}, {"a:down", "a:down"}},
      {"moved a little", {{10, 10, 0, false}, {15, 5, 100 * kMs, false}}, {"a:down", "a:dbl"}},
      {"another control", {{48, 10, 0, false}, {52, 10, 100 * kMs, false}}, {"a:down", "b:down"}},
      {"another button", {{10, 10, 0, false}, {10, 10, 100 * kMs, true}}, {"a:down", "a:down-right"}},
      {"right twice", {{10, 10, 0, true}, {10, 10, 100 * kMs, true}}, {"a:down-right", "a:dbl"}},
      {"a third press starts over",
       {{10, 10, 0, false}, {10, 10, 100 * kMs, false}, {10, 10, 100 * kMs, false}},
       {"a:down", "a:dbl", "a:down"}},
      {"a press on nothing in between",
       {{10, 10, 0, false}, {200, 200, 0, false}, {10, 10, 0, false}},
       {"a:down", "a:down"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    graphics.RemoveAllControls();
    AddProbe(IRECT(0, 0, 50, 50), "a");
    AddProbe(IRECT(50, 0, 100, 50), "b");
    log.clear();
    for (const Press& p : c.presses) {
      clock.AdvanceNs(p.afterNs);
      const IMouseMod mod(!p.right, p.right);
      Click(p.x, p.y, mod);
    }
    EventLog presses;
    for (const std::string& e : log)
      if (e.find(":up") == std::string::npos) presses.push_back(e);
    EXPECT_EQ(presses, c.expected);
    clock.AdvanceMs(1000);
  }
}

TEST_F(DoubleClick, AClickThatClosesAnOverlayNeverMakesTheNextClickADoubleClick) {
  orveltest::Probe* a = AddProbe(IRECT(0, 0, 50, 50), "a", kProbeGain);
  a->DisablePrompt(false);
  IPopupMenu menu;
  menu.AddItem("item");

  // The prompt: opened by a's press, closed by a press on a, then a quick press on a.
  a->onDown = [a] { a->PromptUserInput(IRECT(200, 200, 260, 220)); };
  Click(10, 10);
  EXPECT_TRUE(graphics.IsTextEntryOpen());
  a->onDown = nullptr;
  clock.AdvanceMs(50);
  Click(10, 10);  // closes the prompt
  clock.AdvanceMs(50);
  Click(10, 10);
  EXPECT_EQ(log, (EventLog{"a:down", "a:down", "a:up"}));

  // The menu: the same.
  log.clear();
  clock.AdvanceMs(1000);
  a->onDown = [&] { graphics.CreatePopupMenu(*a, menu, IRECT(200, 200, 260, 220)); };
  Click(10, 10);
  a->onDown = nullptr;
  clock.AdvanceMs(50);
  Click(10, 10);  // dismisses the menu
  clock.AdvanceMs(50);
  Click(10, 10);
  EXPECT_EQ(log, (EventLog{"a:down", "a:menu-dismissed", "a:down", "a:up"}));
}

TEST_F(DoubleClick, TheDefaultDoubleClickResetsTheBoundParameterAsAnEdit) {
  orveltest::Probe* bound = AddProbe(IRECT(0, 0, 50, 50), "bound", kProbeGain);
  bound->SetValue(0.9);
  Click(10, 10);
  Click(10, 10);
  EXPECT_EQ(bound->GetValue(), 0.5);
  EXPECT_EQ(Plain(kProbeGain), 0.0);
  EXPECT_EQ(Gestures(), (std::vector<std::string>{"B0", "E0", "B0", "P0", "E0"}));
}

TEST_F(DoubleClick, AControlThatAsksForItGetsADoubleClickAsASecondPress) {
  orveltest::Probe* choice = AddProbe(IRECT(0, 0, 50, 50), "choice", orveltest::kProbeChoice);
  choice->SetDoubleClickAsPress(true);
  // Each press selects the last value, as a value-selecting button does.
  choice->onDown = [choice] {
    choice->SetValue(1.0);
    choice->SetDirtyAndSendEdit();
  };
  Click(10, 10);
  Click(10, 10);
  EXPECT_EQ(log, (EventLog{"choice:down", "choice:up", "choice:down", "choice:up"}));
  EXPECT_EQ(Plain(orveltest::kProbeChoice), 3.0);  // never its default (1) afterwards
  // Each press is a gesture of its own around its edit.
  EXPECT_EQ(Gestures(), (std::vector<std::string>{"B2", "P2", "E2", "B2", "P2", "E2"}));
}

}  // namespace
