// The look of the framework's overlays: the value prompt, popup menus and tooltips, laid
// out by the user-interface context (OverlayViews.h) and drawn here.
#include <string>

#include "NanoVGBackend.h"
#include "NanoVGGL.h"
#include "PopupMenuSession.h"

namespace iplug::igraphics {
namespace {

const IColor kSelection(255, 64, 120, 200);  // selected text, highlighted menu item
const IColor kMenuPanel(255, 36, 36, 36);
const IColor kMenuOutline(255, 72, 72, 72);  // also separators
const IColor kShadow(90, 0, 0, 0);
const IColor kTooltipPanel(240, 32, 32, 32);
const IColor kTooltipOutline(255, 90, 90, 90);
constexpr float kPromptPadding = 3.0f;  // between the prompt's side and a text aligned to it
constexpr float kSeparatorInset = 8.0f;
constexpr int kDisabledAlpha = 110;

}  // namespace

void NanoVGBackend::DrawTextEntry(const TextEntryView& view) {
  const IRECT& b = view.mBounds;
  IText style = view.mText;
  style.mFGColor = view.mText.mTextEntryFGColor;
  FillRect(view.mText.mTextEntryBGColor, b);
  DrawRect(style.mFGColor.WithAlpha(96), b.GetPadded(-0.5f), 1.0f);

  const IRECT textBox(b.L + kPromptPadding, b.T, b.R - kPromptPadding, b.B);
  const std::string str(view.mStr);
  const auto width = [&](int bytes) {
    return bytes > 0 ? MeasureText(style, str.substr(0, static_cast<std::size_t>(bytes)).c_str()) : 0.0f;
  };
  const IRECT box = TextBox(style, textBox, width(static_cast<int>(str.size())));
  const float left = box.L, top = box.T;

  nvgSave(mVG);
  nvgIntersectScissor(mVG, b.L, b.T, b.W(), b.H());
  if (view.mSelectionStart != view.mSelectionEnd) {
    FillRect(kSelection,
             IRECT(left + width(view.mSelectionStart), top, left + width(view.mSelectionEnd), top + style.mSize));
  }
  if (!str.empty()) DrawText(style, str.c_str(), textBox);
  if (view.mSelectionStart == view.mSelectionEnd) {
    const float x = left + width(view.mCaret);
    FillRect(style.mFGColor, IRECT(x, top, x + 1.0f, top + style.mSize));
  }
  nvgRestore(mVG);
}

void NanoVGBackend::DrawPopupMenu(const PopupMenuView& view) {
  for (const PopupMenuLevel& level : view.mLevels) {
    FillRect(kShadow, level.mBounds.GetTranslated(2.0f, 2.0f));
    FillRect(kMenuPanel, level.mBounds);
    DrawRect(kMenuOutline, level.mBounds.GetPadded(-0.5f), 1.0f);
    for (int i = 0; i < level.mMenu->NItems(); ++i) {
      const IPopupMenu::Item& item = *level.mMenu->GetItem(i);
      const IRECT& row = level.mItemBounds[static_cast<std::size_t>(i)];
      if (item.GetIsSeparator()) {
        DrawLine(kMenuOutline, row.L + kSeparatorInset, row.MH(), row.R - kSeparatorInset, row.MH(), 1.0f);
        continue;
      }
      if (i == level.mHighlighted) FillRect(kSelection, IRECT(row.L + 2.0f, row.T, row.R - 2.0f, row.B));
      IText style = view.mText;
      style.mAlign = EAlign::Near;
      style.mVAlign = EVAlign::Middle;
      if (!item.GetEnabled()) style.mFGColor = style.mFGColor.WithAlpha(kDisabledAlpha);
      if (*item.GetText()) {
        DrawText(style, item.GetText(),
                 IRECT(row.L + PopupMenuSession::kTextInset, row.T, row.R - PopupMenuSession::kTextOutset, row.B));
      }
      const float y = row.MH();
      if (item.GetChecked()) {
        nvgBeginPath(mVG);
        nvgMoveTo(mVG, row.L + 8.0f, y);
        nvgLineTo(mVG, row.L + 11.0f, y + 3.5f);
        nvgLineTo(mVG, row.L + 17.0f, y - 4.0f);
        nvgLineJoin(mVG, NVG_ROUND);
        nvgLineCap(mVG, NVG_ROUND);
        nvgStrokeWidth(mVG, 1.6f);
        nvgStrokeColor(mVG, ToNVGColor(style.mFGColor));
        nvgStroke(mVG);
      }
      if (item.GetSubmenu())
        FillTriangle(style.mFGColor, row.R - 15.0f, y - 4.0f, row.R - 15.0f, y + 4.0f, row.R - 10.0f, y);
    }
  }
}

void NanoVGBackend::DrawTooltip(const TooltipView& view) {
  const IRECT& b = view.mBounds;
  FillRoundRect(kTooltipPanel, b, 3.0f);
  DrawRoundRect(kTooltipOutline, b.GetPadded(-0.5f), 3.0f, 1.0f);
  IText style = view.mText;
  style.mVAlign = EVAlign::Middle;
  float top = b.T + view.mPadding;
  for (const std::string& line : view.mLines) {
    if (!line.empty())
      DrawText(style, line.c_str(), IRECT(b.L + view.mPadding, top, b.R - view.mPadding, top + view.mLineHeight));
    top += view.mLineHeight;
  }
}

}  // namespace iplug::igraphics
