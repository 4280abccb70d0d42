#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "UIFixture.h"

namespace {

using iplug::igraphics::DrawCall;
using iplug::igraphics::EDrawOp;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IMouseMod;
using iplug::igraphics::IRECT;

class Tooltip : public orveltest::UIFixture {
 protected:
  Tooltip() {
    graphics.EnableTooltips(true);
    a = AddProbe(IRECT(0, 0, 100, 100), "a");
    a->SetTooltip("Tip of a");
    b = AddProbe(IRECT(100, 0, 200, 100), "b");
    b->SetTooltip("Tip of b");
  }
  void Rest(std::int64_t ns) {
    clock.AdvanceNs(ns);
    graphics.OnFrameTick();
  }
  std::string Shown() {
    const auto tips = FrameCallsOf(EDrawOp::Tooltip);
    return tips.empty() ? "" : tips.front().text;
  }
  orveltest::Probe* a = nullptr;
  orveltest::Probe* b = nullptr;
};

TEST_F(Tooltip, ItAppearsAfterTheRestAndFollowsTheControlUnderThePointer) {
  EXPECT_TRUE(graphics.MouseOverEnabled());  // switched on with the tooltips
  graphics.OnMouseMove(50, 50, IMouseMod());
  Rest(IGraphics::kTooltipDelayNs - 1);
  EXPECT_EQ(Shown(), "");
  Rest(1);
  EXPECT_TRUE(graphics.IsDirty());
  EXPECT_EQ(Shown(), "Tip of a");

  graphics.OnMouseMove(60, 50, IMouseMod());  // within the control: it stays
  EXPECT_EQ(Shown(), "Tip of a");
  a->SetTooltip("Changed by position");
  graphics.OnMouseMove(61, 50, IMouseMod());
  EXPECT_TRUE(graphics.IsDirty());
  EXPECT_EQ(Shown(), "Changed by position");

  graphics.OnMouseMove(150, 50, IMouseMod());  // another control: a new rest
  EXPECT_EQ(Shown(), "");
  Rest(IGraphics::kTooltipDelayNs / 2);
  graphics.OnMouseMove(151, 50, IMouseMod());  // moving restarts the rest
  Rest(IGraphics::kTooltipDelayNs / 2);
  EXPECT_EQ(Shown(), "");
  Rest(IGraphics::kTooltipDelayNs / 2);
  EXPECT_EQ(Shown(), "Tip of b");

  Press(151, 50);  // a press hides it until the pointer moves again
  Release(151, 50);
  Rest(IGraphics::kTooltipDelayNs);
  EXPECT_EQ(Shown(), "");
}

TEST_F(Tooltip, ItStandsByThePointerWhereItsTextFirstShowed) {
  // Below and right of the pointer by (10, 20) where there is room.
  const auto expectBeside = [&](float x, float y, const char* text) {
    const auto tips = FrameCallsOf(EDrawOp::Tooltip);
    ASSERT_EQ(tips.size(), 1u) << text;
    EXPECT_EQ(tips[0].text, text);
    EXPECT_FLOAT_EQ(tips[0].rect.L, x + 10.0f) << text;
    EXPECT_FLOAT_EQ(tips[0].rect.T, y + 20.0f) << text;
  };
  graphics.OnMouseMove(20, 10, IMouseMod());
  graphics.OnMouseMove(50, 40, IMouseMod());
  Rest(IGraphics::kTooltipDelayNs);
  expectBeside(50, 40, "Tip of a");
  graphics.OnMouseMove(80, 70, IMouseMod());  // the same text: it stays
  expectBeside(50, 40, "Tip of a");

  // A control that changes its text by position, as over the cells of one control.
  a->SetTooltip("Changed by position");
  graphics.OnMouseMove(30, 60, IMouseMod());
  EXPECT_TRUE(graphics.IsDirty());
  graphics.OnMouseMove(35, 65, IMouseMod());  // before the frame: where the text shows
  expectBeside(35, 65, "Changed by position");
  a->SetTooltip("");  // a gap without a text, then a text again
  graphics.OnMouseMove(40, 50, IMouseMod());
  EXPECT_EQ(Shown(), "");
  a->SetTooltip("Changed by position");
  graphics.OnMouseMove(70, 20, IMouseMod());
  expectBeside(70, 20, "Changed by position");

  // Another control, a rest: by the pointer over it.
  graphics.OnMouseMove(120, 30, IMouseMod());
  graphics.OnMouseMove(170, 80, IMouseMod());
  Rest(IGraphics::kTooltipDelayNs);
  expectBeside(170, 80, "Tip of b");

  // The same text again after a press: by the pointer of its new showing.
  Press(170, 80);
  Release(170, 80);
  graphics.OnMouseMove(130, 10, IMouseMod());
  Rest(IGraphics::kTooltipDelayNs);
  expectBeside(130, 10, "Tip of b");

  // A text changed in the window's corner: moved there and kept inside the window.
  orveltest::Probe* corner = AddProbe(IRECT(200, 100, 400, 300), "corner");
  corner->SetTooltip("Corner");
  graphics.OnMouseMove(210, 110, IMouseMod());
  Rest(IGraphics::kTooltipDelayNs);
  expectBeside(210, 110, "Corner");
  corner->SetTooltip("Corner, changed");
  graphics.OnMouseMove(398, 298, IMouseMod());
  const auto tips = FrameCallsOf(EDrawOp::Tooltip);
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_FLOAT_EQ(tips[0].rect.R, static_cast<float>(kWidth));  // pushed left
  EXPECT_FLOAT_EQ(tips[0].rect.B, 298.0f - 4.0f);               // above the pointer
}

TEST_F(Tooltip, NoneForEmptyTextsControlsThatIgnoreTheMouseOrWhenSwitchedOff) {
  b->SetTooltip("");
  graphics.OnMouseMove(150, 50, IMouseMod());
  Rest(IGraphics::kTooltipDelayNs);
  EXPECT_EQ(Shown(), "");

  // A control that ignores the mouse lies over a: a's tooltip shows through it.
  orveltest::Probe* cover = AddProbe(IRECT(0, 0, 100, 100), "cover");
  cover->SetTooltip("never");
  cover->SetIgnoreMouse(true);
  graphics.OnMouseMove(50, 50, IMouseMod());
  Rest(IGraphics::kTooltipDelayNs);
  EXPECT_EQ(Shown(), "Tip of a");

  graphics.EnableTooltips(false);
  EXPECT_EQ(Shown(), "");
  graphics.OnMouseMove(51, 50, IMouseMod());
  Rest(IGraphics::kTooltipDelayNs);
  EXPECT_EQ(Shown(), "");
}

TEST_F(Tooltip, ALongTextIsWrappedInABoxInsideTheWindow) {
  ASSERT_TRUE(graphics.LoadFont("Roboto", "Roboto-Regular.ttf"));
  const std::string text =
      "Input gain (trim) - boosts/cuts the input before metering and processing. Double-click = type a value, "
      "Ctrl+click = default (0 dB).";
  b->SetTooltip(text.c_str());
  graphics.OnMouseMove(195, 95, IMouseMod());
  Rest(IGraphics::kTooltipDelayNs);
  const auto tips = FrameCallsOf(EDrawOp::Tooltip);
  ASSERT_EQ(tips.size(), 1u);
  const DrawCall& tip = tips[0];
  EXPECT_GT(std::count(tip.text.begin(), tip.text.end(), '\n'), 0);
  std::string unwrapped = tip.text;
  std::replace(unwrapped.begin(), unwrapped.end(), '\n', ' ');
  EXPECT_EQ(unwrapped, text);
  EXPECT_GE(tip.rect.L, 0.0f);
  EXPECT_LE(tip.rect.R, static_cast<float>(kWidth));
  EXPECT_GT(tip.rect.T, 95.0f);  // below the pointer
  EXPECT_LE(tip.rect.B, static_cast<float>(kHeight));
  IRECT box;
  EXPECT_LT(tip.rect.W(), graphics.MeasureText(iplug::igraphics::IText(tip.size, {}, "Roboto"), text.c_str(), box));
}

}  // namespace
