#include <gtest/gtest.h>

#include <vector>

#include "UIFixture.h"

namespace {

using iplug::igraphics::EDirection;
using iplug::igraphics::IKnobControlBase;
using iplug::igraphics::IMouseMod;
using iplug::igraphics::IRECT;
using orveltest::kProbeChoice;
using orveltest::kProbeGain;
using Knob = orveltest::UIFixture;

// A knob with the base's behaviour and a drag span of its own, 200 units high and wide.
class SpanKnob : public IKnobControlBase {
 public:
  SpanKnob(const IRECT& bounds, int paramIdx, EDirection direction, double gearing)
      : IKnobControlBase(bounds, paramIdx, direction, gearing) {}
  IRECT GetDragBounds() const override { return IRECT(0, 0, 200, 200); }
  void Draw(iplug::igraphics::IGraphics&) override {}
};

TEST_F(Knob, ADragMovesTheValueByMovementOverSpanAndGearingWithinTheLimits) {
  struct Case {
    const char* what;
    int paramIdx;
    EDirection direction;
    double gearing;
    IMouseMod mod;
    std::vector<float> moves;  // pointer movement per step: up/right positive
    double start;
    double expected;
  };
  const IMouseMod left(true), ctrl(true, false, false, true), shift(true, false, true);
  const Case cases[] = {
      {"a full span at gearing 1 sweeps the range", kProbeGain, EDirection::Vertical, 1.0, left, {200}, 0.0, 1.0},
      {"downward movement lowers it", kProbeGain, EDirection::Vertical, 1.0, left, {-50}, 0.5, 0.25},
      {"gearing 4 needs four spans", kProbeGain, EDirection::Vertical, 4.0, left, {100}, 0.5, 0.625},
      {"Ctrl makes it ten times finer", kProbeGain, EDirection::Vertical, 1.0, ctrl, {100}, 0.5, 0.55},
      {"Shift too", kProbeGain, EDirection::Vertical, 1.0, shift, {-100}, 0.5, 0.45},
      {"a horizontal knob follows rightward movement", kProbeGain, EDirection::Horizontal, 1.0, left, {50}, 0.5, 0.75},
      {"the top limit holds", kProbeGain, EDirection::Vertical, 1.0, left, {150, 150}, 0.5, 1.0},
      {"past the limit, the way back acts at once", kProbeGain, EDirection::Vertical, 1.0, left, {300, -40}, 0.5, 0.8},
      {"the bottom limit holds", kProbeGain, EDirection::Vertical, 1.0, left, {-300}, 0.5, 0.0},
      {"a stepped parameter snaps to its steps", kProbeChoice, EDirection::Vertical, 1.0, left, {60}, 0.0, 1.0 / 3.0},
      {"small steps add up to a snap", kProbeChoice, EDirection::Vertical, 1.0, left, {30, 30, 30, 30}, 0.0, 2.0 / 3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    graphics.RemoveAllControls();
    auto* knob = static_cast<SpanKnob*>(
        graphics.AttachControl(new SpanKnob(IRECT(100, 100, 140, 140), c.paramIdx, c.direction, c.gearing)));
    knob->SetValue(c.start);
    float x = 120, y = 120;
    graphics.OnMouseDown(x, y, c.mod);
    for (float move : c.moves) {
      if (c.direction == EDirection::Vertical) {
        y -= move;
      } else {
        x += move;
      }
      graphics.OnMouseMove(x, y, c.mod);
    }
    graphics.OnMouseUp(x, y, c.mod);
    EXPECT_NEAR(knob->GetValue(), c.expected, 1e-9);
    EXPECT_NEAR(delegate.GetParam(c.paramIdx)->GetNormalized(), c.expected, 1e-9);
  }
}

TEST_F(Knob, ADragAfterAPressTheKnobHandledItselfStartsFromTheCurrentValue) {
  // A knob whose press sets a value without the base's press handling.
  class ResettingKnob : public SpanKnob {
   public:
    using SpanKnob::SpanKnob;
    void OnMouseDown(float, float, const IMouseMod&) override {
      SetValue(0.5);
      SetDirtyAndSendEdit();
    }
  };
  auto* knob = static_cast<ResettingKnob*>(
      graphics.AttachControl(new ResettingKnob(IRECT(0, 0, 40, 40), kProbeGain, EDirection::Vertical, 1.0)));
  knob->SetValue(0.9);
  Press(20, 20);
  graphics.OnMouseMove(20, 0, IMouseMod(true));
  EXPECT_NEAR(knob->GetValue(), 0.6, 1e-9);
}

TEST_F(Knob, AWheelNotchMovesAHundredthOrOneStepOfASteppedParameter) {
  struct Case {
    const char* what;
    int paramIdx;
    IMouseMod mod;
    float d;
    double start, expected;
  };
  const Case cases[] = {
      {"one notch up", kProbeGain, IMouseMod(), 1.0f, 0.5, 0.51},
      {"two notches down", kProbeGain, IMouseMod(), -2.0f, 0.5, 0.48},
      {"Ctrl: a thousandth", kProbeGain, IMouseMod(false, false, false, true), 1.0f, 0.5, 0.501},
      {"Shift: a thousandth", kProbeGain, IMouseMod(false, false, true), -1.0f, 0.5, 0.499},
      {"clamped at the top", kProbeGain, IMouseMod(), 3.0f, 0.995, 1.0},
      {"a stepped parameter moves one step", kProbeChoice, IMouseMod(), 1.0f, 1.0 / 3.0, 2.0 / 3.0},
      {"and stays on its steps at the end", kProbeChoice, IMouseMod(), -5.0f, 1.0 / 3.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    graphics.RemoveAllControls();
    auto* knob = graphics.AttachControl(new SpanKnob(IRECT(0, 0, 40, 40), c.paramIdx, EDirection::Vertical, 1.0));
    knob->SetValue(c.start);
    graphics.OnMouseWheel(20, 20, c.mod, c.d);
    EXPECT_NEAR(knob->GetValue(), c.expected, 1e-9);
    EXPECT_NEAR(delegate.GetParam(c.paramIdx)->GetNormalized(), c.expected, 1e-9);
  }
}

TEST_F(Knob, TheCursorIsHiddenOnlyWhileDraggingAndAlwaysComesBack) {
  auto* knob = static_cast<SpanKnob*>(
      graphics.AttachControl(new SpanKnob(IRECT(0, 0, 40, 40), kProbeGain, EDirection::Vertical, 1.0)));
  Press(20, 20);
  EXPECT_TRUE(graphics.IsMouseCursorHidden());
  Release(20, 20);
  EXPECT_FALSE(graphics.IsMouseCursorHidden());

  knob->SetHideCursorOnDrag(false);
  Press(20, 20);
  EXPECT_FALSE(graphics.IsMouseCursorHidden());
  Release(20, 20);

  knob->SetHideCursorOnDrag(true);
  Press(20, 20);
  graphics.RemoveAllControls();  // the knob goes before the release
  EXPECT_FALSE(graphics.IsMouseCursorHidden());
}

}  // namespace
