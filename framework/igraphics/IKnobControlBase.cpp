#include "IKnobControlBase.h"

#include <algorithm>

#include "IGraphics.h"
#include "IParam.h"

namespace iplug::igraphics {

IKnobControlBase::IKnobControlBase(const IRECT& bounds, int paramIdx, EDirection direction, double gearing)
    : IControl(bounds, paramIdx), mDirection(direction), mGearing(gearing) {}

void IKnobControlBase::OnMouseDown(float, float, const IMouseMod&) {
  mDragging = true;
  mDragValue = GetValue();
  if (mHideCursorOnDrag && GetUI()) GetUI()->HideMouseCursor(true);
}

void IKnobControlBase::OnMouseUp(float, float, const IMouseMod&) {
  if (mDragging && mHideCursorOnDrag && GetUI()) GetUI()->HideMouseCursor(false);
  mDragging = false;
}

void IKnobControlBase::OnMouseDrag(float, float, float dX, float dY, const IMouseMod& mod) {
  if (!mDragging) {
    mDragging = true;
    mDragValue = GetValue();
  }
  const IRECT span = GetDragBounds();
  const bool vertical = mDirection == EDirection::Vertical;
  const double extent = vertical ? span.H() : span.W();
  const double gearing = (mod.C || mod.S) ? mGearing * kFineGearingFactor : mGearing;
  if (!(extent > 0.0) || !(gearing > 0.0)) return;
  const double movement = vertical ? -static_cast<double>(dY) : static_cast<double>(dX);
  mDragValue = std::clamp(mDragValue + movement / (extent * gearing), 0.0, 1.0);
  SetValue(Snap(mDragValue));
  SetDirtyAndSendEdit();
}

void IKnobControlBase::OnMouseWheel(float, float, const IMouseMod& mod, float d) {
  double step = (mod.C || mod.S) ? kFineWheelStep : kWheelStep;
  const IParam* param = GetParam();
  if (param && param->GetStepped() && param->GetStep() > 0.0 && param->GetRange() > 0.0)
    step = param->GetStep() / param->GetRange();
  SetValue(Snap(std::clamp(GetValue() + static_cast<double>(d) * step, 0.0, 1.0)));
  SetDirtyAndSendEdit();
}

double IKnobControlBase::Snap(double value) const {
  const IParam* param = GetParam();
  if (!param || !param->GetStepped()) return value;
  return param->ToNormalized(param->Constrain(param->FromNormalized(value)));
}

}  // namespace iplug::igraphics
