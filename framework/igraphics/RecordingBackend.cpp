#include "RecordingBackend.h"

#include <algorithm>

namespace iplug::igraphics {

std::vector<DrawCall> RecordingBackend::CallsOf(EDrawOp op) const {
  std::vector<DrawCall> calls;
  std::copy_if(mCalls.begin(), mCalls.end(), std::back_inserter(calls), [op](const DrawCall& c) { return c.op == op; });
  return calls;
}

DrawCall& RecordingBackend::Add(EDrawOp op) {
  DrawCall& call = mCalls.emplace_back();
  call.op = op;
  return call;
}

DrawCall& RecordingBackend::AddShape(EDrawOp op, const IColor& color, const IRECT& rect) {
  DrawCall& call = Add(op);
  call.color = color;
  call.rect = rect;
  return call;
}

void RecordingBackend::SetText(DrawCall& call, const IText& text, std::string str) {
  call.font = text.mFont;
  call.size = text.mSize;
  call.align = text.mAlign;
  call.valign = text.mVAlign;
  call.text = std::move(str);
}

void RecordingBackend::BeginFrame(float, float, float scale, const IRECT& area) {
  mScale = scale;
  DrawCall& call = Add(EDrawOp::BeginFrame);
  call.rect = area;
  call.scale = scale;
}

void RecordingBackend::EndFrame() { Add(EDrawOp::EndFrame); }

bool RecordingBackend::LoadFont(const char* fontID, std::span<const unsigned char> data) {
  std::unique_ptr<TrueTypeFont> font = TrueTypeFont::Load(data);
  if (!font) return false;
  mFonts[fontID] = std::move(font);
  return true;
}

float RecordingBackend::MeasureText(const IText& text, const char* str) {
  const auto found = mFonts.find(std::string_view(text.mFont));
  return found == mFonts.end() ? 0.0f : found->second->MeasureAdvance(str, text.mSize, mScale);
}

void RecordingBackend::DrawText(const IText& text, const char* str, const IRECT& bounds) {
  DrawCall& call = AddShape(EDrawOp::Text, text.mFGColor, bounds);
  SetText(call, text, str);
}

void RecordingBackend::FillRect(const IColor& color, const IRECT& bounds) {
  AddShape(EDrawOp::FillRect, color, bounds);
}

void RecordingBackend::DrawRect(const IColor& color, const IRECT& bounds, float thickness) {
  AddShape(EDrawOp::DrawRect, color, bounds).thickness = thickness;
}

void RecordingBackend::FillRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius) {
  AddShape(EDrawOp::FillRoundRect, color, bounds).radius = cornerRadius;
}

void RecordingBackend::DrawRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius, float thickness) {
  DrawCall& call = AddShape(EDrawOp::DrawRoundRect, color, bounds);
  call.radius = cornerRadius;
  call.thickness = thickness;
}

void RecordingBackend::FillCircle(const IColor& color, float cx, float cy, float r) {
  DrawCall& call = AddShape(EDrawOp::FillCircle, color, IRECT(cx - r, cy - r, cx + r, cy + r));
  call.points = {cx, cy};
  call.radius = r;
}

void RecordingBackend::DrawCircle(const IColor& color, float cx, float cy, float r, float thickness) {
  DrawCall& call = AddShape(EDrawOp::DrawCircle, color, IRECT(cx - r, cy - r, cx + r, cy + r));
  call.points = {cx, cy};
  call.radius = r;
  call.thickness = thickness;
}

void RecordingBackend::DrawArc(const IColor& color, float cx, float cy, float r, float startAngle, float endAngle,
                               float thickness) {
  DrawCall& call = AddShape(EDrawOp::DrawArc, color, IRECT(cx - r, cy - r, cx + r, cy + r));
  call.points = {cx, cy};
  call.radius = r;
  call.startAngle = startAngle;
  call.endAngle = endAngle;
  call.thickness = thickness;
}

void RecordingBackend::FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3) {
  const IRECT box(std::min({x1, x2, x3}), std::min({y1, y2, y3}), std::max({x1, x2, x3}), std::max({y1, y2, y3}));
  AddShape(EDrawOp::FillTriangle, color, box).points = {x1, y1, x2, y2, x3, y3};
}

void RecordingBackend::DrawLine(const IColor& color, float x1, float y1, float x2, float y2, float thickness) {
  DrawCall& call =
      AddShape(EDrawOp::DrawLine, color, IRECT(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)));
  call.points = {x1, y1, x2, y2};
  call.thickness = thickness;
}

void RecordingBackend::PathClear() { Add(EDrawOp::PathClear); }
void RecordingBackend::PathMoveTo(float x, float y) { Add(EDrawOp::PathMoveTo).points = {x, y}; }
void RecordingBackend::PathLineTo(float x, float y) { Add(EDrawOp::PathLineTo).points = {x, y}; }
void RecordingBackend::PathClose() { Add(EDrawOp::PathClose); }

void RecordingBackend::PathRoundRect(const IRECT& bounds, float cornerRadius) {
  DrawCall& call = Add(EDrawOp::PathRoundRect);
  call.rect = bounds;
  call.radius = cornerRadius;
}

void RecordingBackend::PathFill(const IPattern& pattern, EFillRule rule) {
  DrawCall& call = Add(EDrawOp::PathFill);
  call.pattern = pattern;
  call.color = pattern.GetStop(0).mColor;
  call.fillRule = rule;
}

void RecordingBackend::PathStroke(const IPattern& pattern, float thickness, const IStrokeOptions& options) {
  DrawCall& call = Add(EDrawOp::PathStroke);
  call.pattern = pattern;
  call.color = pattern.GetStop(0).mColor;
  call.thickness = thickness;
  call.stroke = options;
}

void RecordingBackend::SetClip(const IRECT& bounds) { Add(EDrawOp::Clip).rect = bounds; }

void RecordingBackend::DrawSVG(const SVGDocument& document, float x, float y, float scale, const IColor* strokeColor,
                               const IColor* fillColor, float alpha) {
  DrawCall& call = Add(EDrawOp::SVG);
  call.rect = IRECT(x, y, x + document.mWidth * scale, y + document.mHeight * scale);
  call.scale = scale;
  call.opacity = alpha;
  if (fillColor) {
    call.color = *fillColor;
    call.flags |= 1;
  }
  if (strokeColor) {
    call.pattern = IPattern(*strokeColor);
    call.flags |= 2;
  }
}

void RecordingBackend::DrawTextEntry(const TextEntryView& view) {
  DrawCall& call = AddShape(EDrawOp::TextEntry, view.mText.mTextEntryFGColor, view.mBounds);
  SetText(call, view.mText, std::string(view.mStr));
  call.caret = view.mCaret;
  call.points = {static_cast<float>(view.mSelectionStart), static_cast<float>(view.mSelectionEnd)};
}

void RecordingBackend::DrawPopupMenu(const PopupMenuView& view) {
  for (const PopupMenuLevel& level : view.mLevels) {
    Add(EDrawOp::PopupMenu).rect = level.mBounds;
    for (int i = 0; i < level.mMenu->NItems(); ++i) {
      const IPopupMenu::Item* item = level.mMenu->GetItem(i);
      DrawCall& call =
          AddShape(EDrawOp::PopupMenuItem, view.mText.mFGColor, level.mItemBounds[static_cast<std::size_t>(i)]);
      SetText(call, view.mText, item->GetText());
      call.flags = item->GetFlags();
      call.highlighted = i == level.mHighlighted;
    }
  }
}

void RecordingBackend::DrawTooltip(const TooltipView& view) {
  std::string joined;
  for (const std::string& line : view.mLines) joined += (joined.empty() ? "" : "\n") + line;
  DrawCall& call = AddShape(EDrawOp::Tooltip, view.mText.mFGColor, view.mBounds);
  SetText(call, view.mText, std::move(joined));
}

}  // namespace iplug::igraphics
