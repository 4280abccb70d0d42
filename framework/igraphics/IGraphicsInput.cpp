// Event dispatch of the context: presses, drags, releases, the wheel, hover and tooltips,
// keys, the value prompt and the popup menu, and the gestures around edits.
#include <algorithm>
#include <cmath>

#include "IClock.h"
#include "IEditorDelegate.h"
#include "IGraphics.h"
#include "IGraphicsEventScope.h"
#include "IParam.h"
#include "PopupMenuSession.h"
#include "TextEntry.h"
#include "TextWrap.h"

namespace iplug::igraphics {
namespace {

// The overlays' text styles and the tooltip's box, in editor units.
const IText kMenuText(14.4f, IColor(255, 220, 220, 220), "Roboto", EAlign::Near, EVAlign::Middle);
const IText kTooltipText(13.2f, IColor(255, 230, 230, 230), "Roboto", EAlign::Near, EVAlign::Top);
constexpr float kTooltipMaxWidth = 320.0f;
constexpr float kTooltipPadding = 5.0f;
constexpr float kTooltipLineHeight = 16.0f;
constexpr float kTooltipOffsetX = 10.0f;  // from the pointer
constexpr float kTooltipOffsetY = 20.0f;

}  // namespace

void IGraphics::RemoveAllControls() {
  const EventScope scope(*this);
  ++mGeneration;
  EndPress();
  CloseTextEntry();
  mMouseOver = nullptr;
  mTooltipControl = nullptr;
  HideTooltip();
  mLastPress = Press{};
  for (std::unique_ptr<IControl>& control : mControls) mRemoved.push_back(std::move(control));
  mControls.clear();
  mOverlayDirty = true;
  // Last, when nothing refers to a control any more: the menu's function may act.
  if (mPopupMenu) {
    mPopupMenuControl = nullptr;
    FinishPopupMenu(nullptr);
  }
}

IControl* IGraphics::HitTest(float x, float y) const {
  for (auto it = mControls.rbegin(); it != mControls.rend(); ++it) {
    IControl& c = **it;
    if (!c.IsHidden() && !c.IsDisabled() && !c.GetIgnoreMouse() && c.IsHit(x, y)) return &c;
  }
  return nullptr;
}

void IGraphics::ControlEdited(IControl& control) {
  const EventScope scope(*this);  // the plug-in may lay the editor out again meanwhile
  const std::uint64_t generation = mGeneration;
  const int paramIdx = control.GetParamIdx();
  if (const IParam* param = mDelegate.GetParam(paramIdx)) {
    const bool inPress = paramIdx == mGestureParam;
    if (!inPress) mDelegate.BeginInformHostOfParamChangeFromUI(paramIdx);
    mDelegate.SendParameterValueFromUI(paramIdx, control.GetValue());
    if (!inPress) mDelegate.EndInformHostOfParamChangeFromUI(paramIdx);
    if (generation != mGeneration) return;
    const double stored = param->GetNormalized();
    for (const std::unique_ptr<IControl>& peer : mControls) {
      if (peer.get() == &control || peer->GetParamIdx() != paramIdx) continue;
      peer->SetValue(stored);
      peer->SetDirty();
    }
  }
  if (control.mActionFunc) control.mActionFunc(&control);
}

void IGraphics::BeginPress(IControl& control) {
  mCapture = &control;
  const int paramIdx = control.GetParamIdx();
  if (!mDelegate.GetParam(paramIdx)) return;
  mGestureParam = paramIdx;
  mDelegate.BeginInformHostOfParamChangeFromUI(paramIdx);
}

void IGraphics::EndPress() {
  mCapture = nullptr;
  if (mCursorHidden) HideMouseCursor(false);
  if (mGestureParam == kNoParameter) return;
  const int paramIdx = mGestureParam;
  mGestureParam = kNoParameter;
  mDelegate.EndInformHostOfParamChangeFromUI(paramIdx);
}

void IGraphics::ClearHover() {
  IControl* previous = mMouseOver;
  mMouseOver = nullptr;
  if (previous) previous->OnMouseOut();
}

void IGraphics::HideTooltip() {
  if (mTooltipShown) mOverlayDirty = true;
  mTooltipShown = false;
  mTooltipDrawn.clear();
}

void IGraphics::OnMouseDown(float x, float y, const IMouseMod& mod) {
  const EventScope scope(*this);
  mLastX = x;
  mLastY = y;
  HideTooltip();
  mTooltipControl = nullptr;  // no tooltip until the pointer moves again
  if (mTextEntry) {
    mLastPress = Press{};
    if (!mTextEntry->GetBounds().Contains(x, y)) CommitTextEntry();
    return;
  }
  if (mPopupMenu) {
    mLastPress = Press{};
    mOverlayDirty = true;
    const PopupMenuSession::Outcome outcome = mPopupMenu->OnMouseDown(x, y);
    if (outcome.kind == PopupMenuSession::Outcome::kChosen) FinishPopupMenu(outcome.menu);
    if (outcome.kind == PopupMenuSession::Outcome::kDismissed) FinishPopupMenu(nullptr);
    return;
  }
  if (mCapture) return;  // another button while one is held
  IControl* control = HitTest(x, y);
  if (!control) {
    mLastPress = Press{};
    return;
  }
  if (mod.R && control->GetParamIdx() != kNoParameter) {
    mLastPress = Press{};
    mDelegate.PopupHostContextMenuForParam(control->GetParamIdx(), x, y);
    return;
  }
  const std::int64_t now = mClock->NowNs();
  const bool doubleClick =
      mLastPress.control == control && mLastPress.right == mod.R && now - mLastPress.timeNs <= kDoubleClickNs &&
      std::abs(x - mLastPress.x) <= kDoubleClickDistance && std::abs(y - mLastPress.y) <= kDoubleClickDistance;
  mLastPress = doubleClick ? Press{} : Press{control, now, x, y, mod.R};
  BeginPress(*control);
  if (doubleClick && !control->GetDoubleClickAsPress()) {
    control->OnMouseDblClick(x, y, mod);
  } else {
    control->OnMouseDown(x, y, mod);
  }
}

void IGraphics::OnMouseUp(float x, float y, const IMouseMod& mod) {
  const EventScope scope(*this);
  mLastX = x;
  mLastY = y;
  if (!mCapture) return;
  mCapture->OnMouseUp(x, y, mod);
  EndPress();
}

void IGraphics::OnMouseMove(float x, float y, const IMouseMod& mod) {
  const EventScope scope(*this);
  const float dX = x - mLastX, dY = y - mLastY;
  mLastX = x;
  mLastY = y;
  if (mCapture) {
    if (dX != 0.0f || dY != 0.0f) mCapture->OnMouseDrag(x, y, dX, dY, mod);
    return;
  }
  if (mTextEntry) return;
  if (mPopupMenu) {
    if (mPopupMenu->OnMouseMove(x, y)) mOverlayDirty = true;
    return;
  }
  if (!mEnableMouseOver) return;

  IControl* control = HitTest(x, y);
  const std::uint64_t generation = mGeneration;
  if (control != mMouseOver) {
    ClearHover();
    if (generation != mGeneration) return;
    mMouseOver = control;
  }
  if (control != mTooltipControl) {
    HideTooltip();
    mTooltipControl = control;
  }
  if (!mTooltipShown) mTooltipRestStartNs = mClock->NowNs();
  if (!control) return;
  control->OnMouseOver(x, y, mod);
  // A control may change its tooltip by position: the new text stands by the pointer.
  if (generation == mGeneration && mTooltipShown && mTooltipDrawn != control->GetTooltip()) mOverlayDirty = true;
}

void IGraphics::OnMouseWheel(float x, float y, const IMouseMod& mod, float d) {
  const EventScope scope(*this);
  HideTooltip();
  mTooltipRestStartNs = mClock->NowNs();
  if (mTextEntry || mPopupMenu || mCapture) return;
  if (IControl* control = HitTest(x, y)) control->OnMouseWheel(x, y, mod, d);
}

void IGraphics::OnMouseOut() {
  const EventScope scope(*this);
  mTooltipControl = nullptr;
  HideTooltip();
  ClearHover();
}

bool IGraphics::OnKeyDown(float, float, const IKeyPress& key) {
  const EventScope scope(*this);
  if (mTextEntry) {
    switch (mTextEntry->OnKey(key)) {
      case TextEntry::EResult::Commit:
        CommitTextEntry();
        break;
      case TextEntry::EResult::Cancel:
        CloseTextEntry();
        break;
      case TextEntry::EResult::None:
        mOverlayDirty = true;
        break;
    }
    return true;  // the prompt has the keyboard
  }
  if (mPopupMenu) {
    const PopupMenuSession::Outcome outcome = mPopupMenu->OnKey(key);
    if (outcome.kind == PopupMenuSession::Outcome::kDismissed) FinishPopupMenu(nullptr);
    return outcome.kind != PopupMenuSession::Outcome::kNone;
  }
  return false;
}

void IGraphics::CreateTextEntry(IControl& control, const IText& text, const IRECT& bounds, const char* str,
                                int valIdx) {
  const EventScope scope(*this);
  EndPress();
  ClearHover();
  HideTooltip();
  if (mPopupMenu) FinishPopupMenu(nullptr);
  mTextEntry = std::make_unique<TextEntry>(text, bounds, str);
  mTextEntryControl = &control;
  mTextEntryValIdx = valIdx;
  mOverlayDirty = true;
}

void IGraphics::CommitTextEntry() {
  const std::string str = mTextEntry->GetString();
  IControl* control = mTextEntryControl;
  const int valIdx = mTextEntryValIdx;
  CloseTextEntry();
  if (control) control->OnTextEntryCompletion(str.c_str(), valIdx);
}

void IGraphics::CloseTextEntry() {
  if (mTextEntry) mOverlayDirty = true;
  mTextEntry.reset();
  mTextEntryControl = nullptr;
}

void IGraphics::CreatePopupMenu(IControl& control, IPopupMenu& menu, const IRECT& bounds, int valIdx) {
  const EventScope scope(*this);
  EndPress();
  ClearHover();
  HideTooltip();
  CloseTextEntry();
  if (mPopupMenu) FinishPopupMenu(nullptr);
  const auto measure = [this](const IText& style, const char* str) {
    IRECT box;
    return MeasureText(style, str, box);
  };
  mPopupMenu = std::make_unique<PopupMenuSession>(menu, bounds, static_cast<float>(mWidth), static_cast<float>(mHeight),
                                                  kMenuText, measure);
  mPopupMenuControl = &control;
  mPopupMenuValIdx = valIdx;
  mOverlayDirty = true;
}

void IGraphics::FinishPopupMenu(IPopupMenu* chosenIn) {
  IPopupMenu& root = mPopupMenu->GetRoot();
  IControl* control = mPopupMenuControl;
  const int valIdx = mPopupMenuValIdx;
  mPopupMenu.reset();
  mPopupMenuControl = nullptr;
  mOverlayDirty = true;

  const std::uint64_t generation = mGeneration;
  // A copy: the function may replace the menu's own.
  const IPopupFunction function = (chosenIn ? *chosenIn : root).GetFunction();
  if (function) function(chosenIn);
  if (control && generation == mGeneration) control->OnPopupMenuSelection(chosenIn, valIdx);
}

void IGraphics::OnFrameTick() {
  if (mTooltipShown || !mTooltipControl || !mEnableTooltips || mCapture || mTextEntry || mPopupMenu) return;
  if (!*mTooltipControl->GetTooltip()) return;
  if (mClock->NowNs() - mTooltipRestStartNs < kTooltipDelayNs) return;
  mTooltipShown = true;
  mOverlayDirty = true;
}

void IGraphics::DrawTooltip() {
  if (!mTooltipShown || !mTooltipControl || !*mTooltipControl->GetTooltip()) {
    mTooltipDrawn.clear();
    return;
  }
  // A text shown for the first time stands by the pointer of that moment.
  if (mTooltipDrawn != mTooltipControl->GetTooltip()) {
    mTooltipDrawn = mTooltipControl->GetTooltip();
    mTooltipX = mLastX;
    mTooltipY = mLastY;
  }
  const float maxText = std::min(kTooltipMaxWidth, static_cast<float>(mWidth)) - 2.0f * kTooltipPadding;
  IRECT box;
  mTooltipLines = WrapText(mTooltipDrawn, maxText,
                           [&](const std::string& line) { return MeasureText(kTooltipText, line.c_str(), box); });
  float textWidth = 0.0f;
  for (const std::string& line : mTooltipLines)
    textWidth = std::max(textWidth, MeasureText(kTooltipText, line.c_str(), box));
  const float w = textWidth + 2.0f * kTooltipPadding;
  const float h = static_cast<float>(mTooltipLines.size()) * kTooltipLineHeight + 2.0f * kTooltipPadding;
  // Below and right of the pointer; above it when there is no room below.
  float x = std::max(0.0f, std::min(mTooltipX + kTooltipOffsetX, static_cast<float>(mWidth) - w));
  float y = mTooltipY + kTooltipOffsetY;
  if (y + h > static_cast<float>(mHeight)) y = std::max(0.0f, mTooltipY - h - 4.0f);
  mBackend->DrawTooltip(
      TooltipView{kTooltipText, IRECT(x, y, x + w, y + h), mTooltipLines, kTooltipLineHeight, kTooltipPadding});
}

}  // namespace iplug::igraphics
