#pragma once
// The drawing back end behind the user-interface context: everything IGraphics draws ends up
// here, one call per drawing operation, with colours already blended. The back end opens and
// closes each frame. Implementations: RecordingBackend (logs the calls, for tests) and the
// NanoVG/OpenGL back end of the editor window.
//
// Conventions: editor units (x to the right, y downwards); a frame is width x height units
// drawn at scale pixels per unit. Angles in degrees, clockwise from 12 o'clock. Text sizes
// are NanoVG's (ascender to descender height). User-interface thread only.
#include <cstddef>
#include <span>

#include "IColor.h"
#include "IPattern.h"
#include "IRECT.h"
#include "ISVG.h"
#include "IText.h"
#include "OverlayViews.h"

namespace iplug::igraphics {

class IDrawBackend {
 public:
  virtual ~IDrawBackend() = default;

  // A frame of width x height units at scale, of which only area (whole pixels inside the
  // frame) is drawn: cleared to opaque black, then drawn over, and nothing drawn reaches
  // beyond it; the pixels outside keep what the last frame left. An area equal to the
  // frame draws it whole. The context may draw several areas one after the other, each
  // between its BeginFrame and EndFrame.
  virtual void BeginFrame(float width, float height, float scale, const IRECT& area) = 0;
  virtual void EndFrame() = 0;

  // Registers font data under an id; the bytes outlive the back end. False when the data
  // is no usable font.
  virtual bool LoadFont(const char* fontID, std::span<const unsigned char> data) = 0;
  // The advance width of str in the style, as NanoVG's text bounds give it at the current
  // scale; 0 for an unknown font. str is never null or empty.
  virtual float MeasureText(const IText& text, const char* str) = 0;
  // str aligned in bounds by the style; str is never null or empty.
  virtual void DrawText(const IText& text, const char* str, const IRECT& bounds) = 0;

  virtual void FillRect(const IColor& color, const IRECT& bounds) = 0;
  virtual void DrawRect(const IColor& color, const IRECT& bounds, float thickness) = 0;
  virtual void FillRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius) = 0;
  virtual void DrawRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius, float thickness) = 0;
  virtual void FillCircle(const IColor& color, float cx, float cy, float r) = 0;
  virtual void DrawCircle(const IColor& color, float cx, float cy, float r, float thickness) = 0;
  virtual void DrawArc(const IColor& color, float cx, float cy, float r, float startAngle, float endAngle,
                       float thickness) = 0;
  virtual void FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3) = 0;
  virtual void DrawLine(const IColor& color, float x1, float y1, float x2, float y2, float thickness) = 0;

  // The current path: built by the path calls, painted by PathFill / PathStroke, which leave
  // it in place (the context clears it unless asked to preserve it).
  virtual void PathClear() = 0;
  virtual void PathMoveTo(float x, float y) = 0;
  virtual void PathLineTo(float x, float y) = 0;
  virtual void PathClose() = 0;
  virtual void PathRoundRect(const IRECT& bounds, float cornerRadius) = 0;
  virtual void PathFill(const IPattern& pattern, EFillRule rule) = 0;
  virtual void PathStroke(const IPattern& pattern, float thickness, const IStrokeOptions& options) = 0;

  // Drawing is restricted to bounds from now on; an empty rectangle restores the frame.
  virtual void SetClip(const IRECT& bounds) = 0;

  // The image's view box mapped onto (x, y) to (x + width x scale, y + height x scale) of
  // the document. A colour given replaces every stroke or fill colour; alpha multiplies
  // the image's opacity.
  virtual void DrawSVG(const SVGDocument& document, float x, float y, float scale, const IColor* strokeColor,
                       const IColor* fillColor, float alpha) = 0;

  // The framework's overlays, drawn after every control.
  virtual void DrawTextEntry(const TextEntryView& view) = 0;
  virtual void DrawPopupMenu(const PopupMenuView& view) = 0;
  virtual void DrawTooltip(const TooltipView& view) = 0;
};

}  // namespace iplug::igraphics
