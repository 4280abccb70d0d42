#pragma once
// A drawing back end without a display: it logs every call with what was asked (operation,
// rectangle, colour or pattern, geometry, font, size, alignment, text) and measures text
// with the real fonts, exactly as the NanoVG back end does. For tests and headless checks
// of what controls draw. User-interface thread.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "IDrawBackend.h"
#include "TrueTypeFont.h"

namespace iplug::igraphics {

enum class EDrawOp {
  BeginFrame,  // its rectangle: the area drawn
  EndFrame,
  FillRect,
  DrawRect,
  FillRoundRect,
  DrawRoundRect,
  FillCircle,
  DrawCircle,
  DrawArc,
  FillTriangle,
  DrawLine,
  PathClear,
  PathMoveTo,
  PathLineTo,
  PathClose,
  PathRoundRect,
  PathFill,
  PathStroke,
  Clip,
  Text,
  SVG,
  TextEntry,
  PopupMenu,      // one per open menu level: its rectangle
  PopupMenuItem,  // one per item of a level: rectangle, text, flags, highlighted
  Tooltip
};

struct DrawCall {
  EDrawOp op = EDrawOp::BeginFrame;
  IRECT rect;                                // shape, text box, clip, image, overlay or item rectangle
  IColor color;                              // shape or text colour; a path's pattern is in pattern
  IPattern pattern;                          // PathFill, PathStroke
  std::array<float, 6> points{};             // line ends, triangle corners, circle or arc centre, path point
  float radius = 0.0f;                       // corner or circle radius
  float thickness = 0.0f;                    // stroke width
  float startAngle = 0.0f, endAngle = 0.0f;  // arcs, degrees clockwise from 12 o'clock
  float scale = 0.0f;                        // frame scale, image scale
  std::string font;
  float size = 0.0f;
  EAlign align = EAlign::Center;
  EVAlign valign = EVAlign::Middle;
  std::string text;                         // text drawn; a tooltip's lines joined by '\n'
  EFillRule fillRule = EFillRule::Winding;  // PathFill
  IStrokeOptions stroke;                    // PathStroke
  float opacity = 1.0f;                     // SVG
  int flags = 0;                            // PopupMenuItem: the item's flags; SVG: 1 fill and 2 stroke colour given
  bool highlighted = false;                 // PopupMenuItem
  int caret = 0;                            // TextEntry
};

class RecordingBackend final : public IDrawBackend {
 public:
  const std::vector<DrawCall>& Calls() const { return mCalls; }
  std::vector<DrawCall> CallsOf(EDrawOp op) const;
  void Clear() { mCalls.clear(); }

  void BeginFrame(float width, float height, float scale, const IRECT& area) override;
  void EndFrame() override;
  bool LoadFont(const char* fontID, std::span<const unsigned char> data) override;
  float MeasureText(const IText& text, const char* str) override;
  void DrawText(const IText& text, const char* str, const IRECT& bounds) override;
  void FillRect(const IColor& color, const IRECT& bounds) override;
  void DrawRect(const IColor& color, const IRECT& bounds, float thickness) override;
  void FillRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius) override;
  void DrawRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius, float thickness) override;
  void FillCircle(const IColor& color, float cx, float cy, float r) override;
  void DrawCircle(const IColor& color, float cx, float cy, float r, float thickness) override;
  void DrawArc(const IColor& color, float cx, float cy, float r, float startAngle, float endAngle,
               float thickness) override;
  void FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3) override;
  void DrawLine(const IColor& color, float x1, float y1, float x2, float y2, float thickness) override;
  void PathClear() override;
  void PathMoveTo(float x, float y) override;
  void PathLineTo(float x, float y) override;
  void PathClose() override;
  void PathRoundRect(const IRECT& bounds, float cornerRadius) override;
  void PathFill(const IPattern& pattern, EFillRule rule) override;
  void PathStroke(const IPattern& pattern, float thickness, const IStrokeOptions& options) override;
  void SetClip(const IRECT& bounds) override;
  void DrawSVG(const SVGDocument& document, float x, float y, float scale, const IColor* strokeColor,
               const IColor* fillColor, float alpha) override;
  void DrawTextEntry(const TextEntryView& view) override;
  void DrawPopupMenu(const PopupMenuView& view) override;
  void DrawTooltip(const TooltipView& view) override;

 private:
  DrawCall& Add(EDrawOp op);
  DrawCall& AddShape(EDrawOp op, const IColor& color, const IRECT& rect);
  void SetText(DrawCall& call, const IText& text, std::string str);

  std::vector<DrawCall> mCalls;
  std::map<std::string, std::unique_ptr<TrueTypeFont>, std::less<>> mFonts;
  float mScale = 1.0f;
};

}  // namespace iplug::igraphics
