#pragma once
// The drawing back end of the editor: NanoVG on OpenGL 2, anti-aliased. Strokes are drawn in
// one pass, not through the stencil buffer: that would cost three passes per stroke (40 % of
// a software-rendered editor frame) and only changes a translucent stroke where it crosses
// itself (drawn twice there), which none of the golden images shows. It draws into whatever
// framebuffer is bound when a frame begins (a window's or an off-screen one), which must
// have an 8-bit stencil buffer: NanoVG fills every shape that is not a single convex
// contour through it. BeginFrame sets the viewport to width x height units at scale and
// clears the area to opaque black; EndFrame renders. An area smaller than the frame is
// drawn under OpenGL's scissor test (which NanoVG's renderer leaves on, NanoVGGL2.cpp), so
// the renderer rasterises that area only and every pixel inside it comes out as a whole
// frame would draw it.
//
// Text: NanoVG's fonts (fontstash), measured with nvgTextBounds at the scale of the last
// frame (1 before the first), which TrueTypeFont reproduces exactly for the recording back
// end. Paths are kept here and replayed for each fill or stroke (NanoVGPath.h); gradients
// of more than two stops are drawn from colour strips (GradientStrip.h).
//
// User-interface thread. The OpenGL context it was created in must be current whenever it
// is used and when it is destroyed. Editor units unless said.
#include <memory>

#include "GradientStrip.h"
#include "IDrawBackend.h"
#include "NanoVGPath.h"

struct NVGcontext;

namespace iplug::igraphics {

class NanoVGBackend final : public IDrawBackend {
 public:
  // Null when NanoVG cannot start in the current context (no OpenGL 2 shaders).
  static std::unique_ptr<NanoVGBackend> Create();
  ~NanoVGBackend() override;
  NanoVGBackend(const NanoVGBackend&) = delete;
  NanoVGBackend& operator=(const NanoVGBackend&) = delete;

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
  // The document's own colours are drawn at alpha; colours given replace them as they are.
  void DrawSVG(const SVGDocument& document, float x, float y, float scale, const IColor* strokeColor,
               const IColor* fillColor, float alpha) override;
  // The overlays' look (NanoVGOverlays.cpp).
  void DrawTextEntry(const TextEntryView& view) override;
  void DrawPopupMenu(const PopupMenuView& view) override;
  void DrawTooltip(const TooltipView& view) override;

 private:
  explicit NanoVGBackend(NVGcontext* vg);
  // Fill and stroke of the shape NanoVG holds now.
  void Fill(const IColor& color);
  void Stroke(const IColor& color, float thickness);
  // The pattern as the fill or stroke paint; false when it cannot be painted.
  bool SetPaint(const IPattern& pattern, bool stroke);
  // Selects the style's font and size; false for an unknown font.
  bool SetFont(const IText& text);
  // An opaque, unclipped fill of the rectangle (with rounded corners) that paints the whole
  // area in its colour hides everything drawn there before: the area is cleared to the
  // colour instead, which costs a software renderer next to nothing. False, and nothing
  // done, for any other fill.
  bool ClearedByFill(const IColor& color, const IRECT& shape, float cornerRadius);

  NVGcontext* mVG;
  GradientStrips mStrips;
  NanoVGPath mPath;
  IRECT mArea;              // the area of the frame in progress, in editor units
  float mScale = 1.0f;      // of the frame in progress, pixels per unit
  bool mWholeFrame = true;  // the area is the whole frame
  bool mClipped = false;    // drawing is restricted to a part of the area
};

}  // namespace iplug::igraphics
