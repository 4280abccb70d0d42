#include "IEditorDelegate.h"

#include <algorithm>

#include "IHostConnection.h"

namespace iplug {

IEditorDelegate::IEditorDelegate(int nParams)
    : mNParams(std::max(0, nParams)), mParams(std::make_unique<IParam[]>(static_cast<std::size_t>(mNParams))) {}

IEditorDelegate::~IEditorDelegate() = default;

void IEditorDelegate::OnParamChange(int, EParamSource) {}
void IEditorDelegate::OnParamChangeUI(int, EParamSource) {}
void IEditorDelegate::OnIdle() {}
void IEditorDelegate::LayoutUI(igraphics::IGraphics* pGraphics) {
  if (mLayoutFunc) mLayoutFunc(pGraphics);
}

igraphics::IGraphics* IEditorDelegate::OpenWindow(const EditorWindowHost& host) {
  if (mUI) return mUI.get();
  if (!mMakeGraphicsFunc) return nullptr;
  mUI = mMakeGraphicsFunc(host);
  if (!mUI) return nullptr;
  try {
    LayoutUI(mUI.get());
  } catch (...) {
    mUI.reset();
    throw;
  }
  SendCurrentParamValuesFromDelegate();
  return mUI.get();
}

void IEditorDelegate::CloseWindow() { mUI.reset(); }

void IEditorDelegate::BeginInformHostOfParamChangeFromUI(int paramIdx) {
  if (mHost && ValidParam(paramIdx)) mHost->BeginEdit(paramIdx);
}

void IEditorDelegate::SendParameterValueFromUI(int paramIdx, double normalizedValue) {
  IParam* param = GetParam(paramIdx);
  if (!param) return;
  param->SetNormalized(normalizedValue);
  if (mHost) mHost->PerformEdit(paramIdx, param->GetNormalized());
  OnParamChange(paramIdx, kUI);
  OnParamChangeUI(paramIdx, kUI);
}

void IEditorDelegate::EndInformHostOfParamChangeFromUI(int paramIdx) {
  if (mHost && ValidParam(paramIdx)) mHost->EndEdit(paramIdx);
}

void IEditorDelegate::PopupHostContextMenuForParam(int paramIdx, float x, float y) {
  if (mHost && ValidParam(paramIdx)) mHost->PopupContextMenuForParam(paramIdx, x, y);
}

void IEditorDelegate::UpdateParamControls(int paramIdx) {
  if (mUI) mUI->SetParameterValueFromDelegate(paramIdx, mParams[paramIdx].GetNormalized());
}

void IEditorDelegate::SendCurrentParamValuesFromDelegate() {
  for (int i = 0; i < mNParams; ++i) {
    UpdateParamControls(i);
    OnParamChangeUI(i, kDelegate);
  }
}

}  // namespace iplug
