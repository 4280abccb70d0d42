#include "IControl.h"

#include <algorithm>
#include <cmath>

#include "IEditorDelegate.h"
#include "IGraphics.h"
#include "IParam.h"

namespace iplug::igraphics {

IControl::IControl(const IRECT& bounds, int paramIdx, IActionFunction actionFunc)
    : mRECT(bounds), mParamIdx(paramIdx), mActionFunc(std::move(actionFunc)) {}

IControl::~IControl() = default;

void IControl::OnMouseDown(float, float, const IMouseMod&) {}
void IControl::OnMouseUp(float, float, const IMouseMod&) {}
void IControl::OnMouseDrag(float, float, float, float, const IMouseMod&) {}
void IControl::OnMouseWheel(float, float, const IMouseMod&, float) {}
void IControl::OnPopupMenuSelection(IPopupMenu*, int) {}
void IControl::AddChangedAreas(std::vector<IRECT>&) const {}

void IControl::OnMouseDblClick(float, float, const IMouseMod&) {
  if (!GetParam()) return;
  SetValueToDefault();
  SetDirtyAndSendEdit();
}

void IControl::OnMouseOver(float, float, const IMouseMod&) {
  if (mMouseIsOver) return;
  mMouseIsOver = true;
  SetDirty();
}

void IControl::OnMouseOut() {
  if (!mMouseIsOver) return;
  mMouseIsOver = false;
  SetDirty();
}

void IControl::OnTextEntryCompletion(const char* str, int valIdx) {
  const IParam* param = GetParam(valIdx);
  double plain = 0.0;
  if (!param || !str || !param->StringToValue(str, plain)) return;
  SetValue(param->ToNormalized(param->Constrain(plain)), valIdx);
  SetDirtyAndSendEdit(valIdx);
}

const IParam* IControl::GetParam(int valIdx) const {
  const IEditorDelegate* delegate = GetDelegate();
  return delegate ? delegate->GetParam(GetParamIdx(valIdx)) : nullptr;
}

void IControl::SetValue(double value, int valIdx) {
  if (ValidIdx(valIdx) && !std::isnan(value)) mValue = value;
}

void IControl::SetValueToDefault(int valIdx) {
  if (const IParam* param = GetParam(valIdx)) mValue = param->ToNormalized(param->GetDefault());
}

void IControl::SetDirty() {
  mValue = std::clamp(mValue, 0.0, 1.0);
  mDirty = true;
}

void IControl::SetDirtyAndSendEdit(int valIdx) {
  if (!ValidIdx(valIdx)) return;
  SetDirty();
  if (mGraphics) {
    mGraphics->ControlEdited(*this);
  } else if (mActionFunc) {
    mActionFunc(this);
  }
}

void IControl::Hide(bool hide) {
  mHidden = hide;
  SetDirty();
}

void IControl::SetDisabled(bool disabled) {
  mDisabled = disabled;
  SetDirty();
}

void IControl::PromptUserInput(const IRECT& bounds, int valIdx) {
  const IParam* param = GetParam(valIdx);
  if (mPromptDisabled || !param) return;
  mGraphics->CreateTextEntry(*this, mText, bounds, param->GetDisplay().c_str(), valIdx);
}

IEditorDelegate* IControl::GetDelegate() const { return mGraphics ? &mGraphics->GetDelegate() : nullptr; }

}  // namespace iplug::igraphics
