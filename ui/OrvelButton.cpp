/*
 * Implements both button forms. The toggle form is bound to a parameter and flips it through
 * ToggleValue; the action form only redraws and calls its function. Both draw through the shared
 * DrawButtonLook.
 */
#include "OrvelButton.h"

#include "ButtonLook.h"
#include "UITypes.h"

namespace orvelui {

OrvelButton::OrvelButton(const IRECT& bounds, int paramIdx, const char* label, const IColor& color)
    : IControl(bounds, paramIdx), mLabel(label ? label : ""), mColor(color), mIsToggle(true) {
  SetDirty();
}

OrvelButton::OrvelButton(const IRECT& bounds, const char* label, const IColor& color, ClickFunc clickFunc)
    : IControl(bounds), mLabel(label ? label : ""), mColor(color), mClickFunc(std::move(clickFunc)), mIsToggle(false) {
  SetDirty();
}

void OrvelButton::OnMouseDown(float, float, const IMouseMod&) {
  if (mIsToggle) {
    // The toggle form never calls mClickFunc, which is left empty for it.
    ToggleValue(*this);
    return;
  }
  SetDirty();
  if (mClickFunc) mClickFunc(this);
}

void OrvelButton::Draw(iplug::igraphics::IGraphics& g) {
  // The action form always passes false, so it is never drawn active.
  DrawButtonLook(g, mRECT, mLabel, mColor, mIsToggle && GetValue() > 0.5);
}

void ToggleValue(IControl& control) {
  // Values above 0.5 count as on, so a value of 0.7 turns it off and 0.5 turns it on.
  control.SetValue(control.GetValue() > 0.5 ? 0.0 : 1.0);
  control.SetDirtyAndSendEdit();
}

}  // namespace orvelui
