#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UIFixture.h"

namespace {

using iplug::igraphics::EDirection;
using iplug::igraphics::IKnobControlBase;
using iplug::igraphics::IMouseMod;
using iplug::igraphics::IRECT;
using orveltest::kProbeGain;
using orveltest::kProbeSwitch;
using Gesture = orveltest::UIFixture;
using Steps = std::vector<std::string>;

class PlainKnob : public IKnobControlBase {
 public:
  using IKnobControlBase::IKnobControlBase;
  void Draw(iplug::igraphics::IGraphics&) override {}
};

TEST_F(Gesture, EveryEditReachesTheHostInsideABeginAndAnEnd) {
  struct Case {
    const char* what;
    std::function<void()> act;
    Steps expected;
  };
  IKnobControlBase* knob = nullptr;
  const Case cases[] = {
      {"a drag: one gesture from press to release",
       [&] {
         Press(20, 20);
         graphics.OnMouseMove(20, 10, IMouseMod(true));
         graphics.OnMouseMove(20, 5, IMouseMod(true));
         Release(20, 5);
       },
       {"B0", "P0", "P0", "E0"}},
      {"a click without a change: the gesture all the same", [&] { Click(20, 20); }, {"B0", "E0"}},
      {"each wheel notch: a gesture of its own",
       [&] {
         graphics.OnMouseWheel(20, 20, IMouseMod(), 1.0f);
         graphics.OnMouseWheel(20, 20, IMouseMod(), 1.0f);
       },
       {"B0", "P0", "E0", "B0", "P0", "E0"}},
      {"the wheel while a button is held: no edit",
       [&] {
         Press(20, 20);
         graphics.OnMouseWheel(20, 20, IMouseMod(true), 1.0f);
         Release(20, 20);
       },
       {"B0", "E0"}},
      {"a value set by code outside a press",
       [&] {
         knob->SetValue(0.25);
         knob->SetDirtyAndSendEdit();
       },
       {"B0", "P0", "E0"}},
      {"an edit of another parameter during a press gets its own gesture",
       [&] {
         knob->SetActionFunction([&](iplug::igraphics::IControl*) {
           graphics.GetControl(1)->SetValue(1.0);
           graphics.GetControl(1)->SetDirtyAndSendEdit();
         });
         Press(20, 20);
         graphics.OnMouseMove(20, 10, IMouseMod(true));
         Release(20, 10);
       },
       {"B0", "P0", "B1", "P1", "E1", "E0"}},
      {"a prompt's value",
       [&] {
         knob->DisablePrompt(false);
         knob->PromptUserInput(IRECT(100, 100, 160, 120));
         Type("5");
         Key(iplug::igraphics::kVKReturn);
       },
       {"B0", "P0", "E0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    graphics.RemoveAllControls();
    knob = static_cast<IKnobControlBase*>(
        graphics.AttachControl(new PlainKnob(IRECT(0, 0, 40, 40), kProbeGain, EDirection::Vertical, 1.0)));
    AddProbe(IRECT(200, 0, 240, 40), "switch", kProbeSwitch);
    host.events.clear();
    c.act();
    EXPECT_EQ(Gestures(), c.expected);
  }
}

TEST_F(Gesture, AnEditorClosedDuringAPressStillEndsTheGesture) {
  auto editor = std::make_unique<iplug::igraphics::IGraphics>(delegate, kWidth, kHeight, 60, 1.0f,
                                                              std::make_unique<iplug::igraphics::RecordingBackend>());
  editor->AttachControl(new PlainKnob(IRECT(0, 0, 40, 40), kProbeGain, EDirection::Vertical, 1.0));
  editor->OnMouseDown(20, 20, IMouseMod(true));
  editor->OnMouseMove(20, 10, IMouseMod(true));
  editor.reset();
  EXPECT_EQ(Gestures(), (Steps{"B0", "P0", "E0"}));
}

TEST_F(Gesture, OtherControlsOfTheParameterShowTheStoredValueWithoutSendingIt) {
  orveltest::Probe* a = AddProbe(IRECT(0, 0, 40, 40), "a", orveltest::kProbeChoice);
  orveltest::Probe* b = AddProbe(IRECT(50, 0, 90, 40), "b", orveltest::kProbeChoice);
  orveltest::Probe* other = AddProbe(IRECT(100, 0, 140, 40), "other", kProbeGain);
  other->SetValue(0.3);
  b->ClearDirty();
  a->SetValue(0.9);  // stored as the nearest step, 1
  a->SetDirtyAndSendEdit();
  EXPECT_EQ(b->GetValue(), 1.0);
  EXPECT_TRUE(b->IsDirty());
  EXPECT_EQ(other->GetValue(), 0.3);
  EXPECT_EQ(Gestures(), (Steps{"B2", "P2", "E2"}));
}

TEST_F(Gesture, SetDirtyOnlyRedrawsWhileSetDirtyAndSendEditSendsTheEditAndRunsTheAction) {
  orveltest::Probe* a = AddProbe(IRECT(0, 0, 40, 40), "a", kProbeGain);
  int actions = 0;
  a->SetActionFunction([&](iplug::igraphics::IControl*) { ++actions; });
  a->ClearDirty();
  a->SetValue(1.5);
  a->SetDirty();
  EXPECT_EQ(a->GetValue(), 1.0);  // clamped
  EXPECT_TRUE(a->IsDirty());
  EXPECT_TRUE(Gestures().empty());
  EXPECT_EQ(actions, 0);

  a->ClearDirty();
  a->SetDirtyAndSendEdit(1);  // a value the control does not have: nothing
  EXPECT_FALSE(a->IsDirty());
  EXPECT_TRUE(Gestures().empty());
  a->SetDirtyAndSendEdit(0);
  EXPECT_TRUE(a->IsDirty());
  EXPECT_EQ(Gestures(), (Steps{"B0", "P0", "E0"}));
  EXPECT_EQ(actions, 1);
}

}  // namespace
