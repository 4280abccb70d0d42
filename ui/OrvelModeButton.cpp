/*
 * Each button writes its own mode index, normalized, into the shared mode parameter on a press. It
 * draws itself active when the parameter's whole part equals that index. The active state drawn
 * last is kept for the change check.
 */
#include "OrvelModeButton.h"

#include <cmath>

#include "ButtonLook.h"
#include "IParam.h"
#include "OrvelNormalizer.h"
#include "UITypes.h"

namespace orvelui {

OrvelModeButton::OrvelModeButton(const IRECT& bounds, int mode, const char* label, const IColor& color,
                                 const char* tooltip)
    : IControl(bounds, kParamMode), mLabel(label ? label : ""), mMode(mode), mColor(color) {
  SetTooltip(tooltip);
  // Double-clicks are delivered as presses, so a second quick press selects the mode again.
  SetDoubleClickAsPress(true);
}

void OrvelModeButton::OnMouseDown(float, float, const IMouseMod&) {
  const iplug::IParam* param = GetParam();
  if (!param) return;
  // The mode index is normalized through the parameter before being set. Without a parameter the
  // press does nothing.
  SetValue(param->ToNormalized(mMode));
  SetDirtyAndSendEdit();
}

bool OrvelModeButton::Active() const {
  const iplug::IParam* param = GetParam();
  // Truncation maps any fractional value to the mode index below it.
  return param && std::trunc(param->Value()) == static_cast<double>(mMode);
}

void OrvelModeButton::Draw(iplug::igraphics::IGraphics& g) {
  DrawButtonLook(g, mRECT, mLabel, mColor, mDrawnActive.emplace(Active()));
}

}  // namespace orvelui
