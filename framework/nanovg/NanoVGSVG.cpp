// SVG images as NanoVG paths: the view box mapped onto the image's size (uniformly, centred,
// as SVG's default), the image scaled onto the frame, each shape filled, then stroked.
#include <algorithm>

#include "NanoVGBackend.h"
#include "NanoVGGL.h"

namespace iplug::igraphics {
namespace {

// SVG's default limit for mitred joins.
constexpr float kSVGMiterLimit = 4.0f;

void AddOutline(NanoVGPath& path, const std::vector<SVGCommand>& outline) {
  path.Clear();
  for (const SVGCommand& c : outline) {
    const auto& p = c.mPoints;
    switch (c.mKind) {
      case ESVGCommand::Move:
        path.MoveTo(p[0], p[1]);
        break;
      case ESVGCommand::Line:
        path.LineTo(p[0], p[1]);
        break;
      case ESVGCommand::Quad:
        path.QuadTo(p[0], p[1], p[2], p[3]);
        break;
      case ESVGCommand::Cubic:
        path.CubicTo(p[0], p[1], p[2], p[3], p[4], p[5]);
        break;
      case ESVGCommand::Close:
        path.Close();
        break;
    }
  }
}

}  // namespace

void NanoVGBackend::DrawSVG(const SVGDocument& document, float x, float y, float scale, const IColor* strokeColor,
                            const IColor* fillColor, float alpha) {
  const IRECT& box = document.mViewBox;
  if (!(box.W() > 0.0f) || !(box.H() > 0.0f)) return;
  const float fit = std::min(document.mWidth / box.W(), document.mHeight / box.H());

  nvgSave(mVG);
  nvgTranslate(mVG, x, y);
  nvgScale(mVG, scale, scale);
  nvgTranslate(mVG, 0.5f * (document.mWidth - box.W() * fit), 0.5f * (document.mHeight - box.H() * fit));
  nvgScale(mVG, fit, fit);
  nvgTranslate(mVG, -box.L, -box.T);
  const auto colour = [&](const IColor* given, const IColor& own) {
    return given ? ToNVGColor(*given) : ToNVGColor(own.WithOpacity(alpha));
  };
  NanoVGPath path;
  for (const SVGShape& shape : document.mShapes) {
    AddOutline(path, shape.mPath);
    if (shape.mFill) {
      path.Replay(mVG, EFillRule::Winding);
      nvgFillColor(mVG, colour(fillColor, *shape.mFill));
      nvgFill(mVG);
    }
    if (shape.mStroke && shape.mStrokeWidth > 0.0f) {
      if (!shape.mFill) path.Replay(mVG, EFillRule::Winding);
      nvgStrokeColor(mVG, colour(strokeColor, *shape.mStroke));
      nvgStrokeWidth(mVG, shape.mStrokeWidth);
      nvgLineJoin(mVG, NVG_MITER);
      nvgLineCap(mVG, NVG_BUTT);
      nvgMiterLimit(mVG, kSVGMiterLimit);
      nvgStroke(mVG);
    }
  }
  nvgRestore(mVG);
}

}  // namespace iplug::igraphics
