// Frames, shapes, paths, text and clipping of the NanoVG back end.
#include "NanoVGBackend.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "NanoVGGL.h"

namespace iplug::igraphics {
namespace {

int ToNVG(ELineJoin join) {
  switch (join) {
    case ELineJoin::Round:
      return NVG_ROUND;
    case ELineJoin::Bevel:
      return NVG_BEVEL;
    case ELineJoin::Miter:
      break;
  }
  return NVG_MITER;
}

int ToNVG(ELineCap cap) {
  switch (cap) {
    case ELineCap::Round:
      return NVG_ROUND;
    case ELineCap::Square:
      return NVG_SQUARE;
    case ELineCap::Butt:
      break;
  }
  return NVG_BUTT;
}

// Degrees clockwise from 12 o'clock as NanoVG's radians (clockwise from 3 o'clock, y down).
float ArcRadians(float degrees) { return (degrees - 90.0f) * std::numbers::pi_v<float> / 180.0f; }

}  // namespace

std::unique_ptr<NanoVGBackend> NanoVGBackend::Create() {
  NVGcontext* vg = nvgCreateGL2(NVG_ANTIALIAS);
  if (!vg) return nullptr;
  return std::unique_ptr<NanoVGBackend>(new NanoVGBackend(vg));
}

NanoVGBackend::NanoVGBackend(NVGcontext* vg) : mVG(vg), mStrips(vg) {}

NanoVGBackend::~NanoVGBackend() {
  mStrips.Clear();  // the images go before the context
  nvgDeleteGL2(mVG);
}

void NanoVGBackend::BeginFrame(float width, float height, float scale, const IRECT& area) {
  const auto pixels = [scale](float units) { return static_cast<GLint>(std::lround(units * scale)); };
  const GLint frameHeight = pixels(height);
  glViewport(0, 0, pixels(width), frameHeight);
  mArea = area;
  mScale = scale;
  mWholeFrame = area == IRECT(0.0f, 0.0f, width, height);
  if (mWholeFrame) {
    glDisable(GL_SCISSOR_TEST);
  } else {
    glEnable(GL_SCISSOR_TEST);  // OpenGL's rows run bottom to top
    glScissor(pixels(area.L), frameHeight - pixels(area.B), pixels(area.R) - pixels(area.L),
              pixels(area.B) - pixels(area.T));
  }
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  nvgBeginFrame(mVG, width, height, scale);
  mPath.Clear();
  mClipped = false;
}

void NanoVGBackend::EndFrame() {
  nvgEndFrame(mVG);
  glDisable(GL_SCISSOR_TEST);
  // The gradients a whole frame did not use go; an area draws only some of them.
  if (mWholeFrame) mStrips.EndFrame();
}

bool NanoVGBackend::LoadFont(const char* fontID, std::span<const unsigned char> data) {
  if (nvgFindFont(mVG, fontID) >= 0) return true;
  if (data.empty() || data.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
  // freeData 0: fontstash only reads the bytes, which outlive the back end.
  return nvgCreateFontMem(mVG, fontID, const_cast<unsigned char*>(data.data()), static_cast<int>(data.size()), 0) >= 0;
}

bool NanoVGBackend::SetFont(const IText& text) {
  const int font = nvgFindFont(mVG, text.mFont);
  if (font < 0) return false;
  nvgFontFaceId(mVG, font);
  nvgFontSize(mVG, text.mSize);
  nvgFontBlur(mVG, 0.0f);
  nvgTextLetterSpacing(mVG, 0.0f);
  return true;
}

float NanoVGBackend::MeasureText(const IText& text, const char* str) {
  if (!SetFont(text)) return 0.0f;
  nvgTextAlign(mVG, NVG_ALIGN_LEFT | NVG_ALIGN_BASELINE);
  return nvgTextBounds(mVG, 0.0f, 0.0f, str, nullptr, nullptr);
}

void NanoVGBackend::DrawText(const IText& text, const char* str, const IRECT& bounds) {
  if (!SetFont(text)) return;
  int align = NVG_ALIGN_CENTER;
  float x = bounds.MW(), y = bounds.MH();
  if (text.mAlign == EAlign::Near) align = NVG_ALIGN_LEFT, x = bounds.L;
  if (text.mAlign == EAlign::Far) align = NVG_ALIGN_RIGHT, x = bounds.R;
  switch (text.mVAlign) {
    case EVAlign::Top:
      align |= NVG_ALIGN_TOP, y = bounds.T;
      break;
    case EVAlign::Middle:
      align |= NVG_ALIGN_MIDDLE;
      break;
    case EVAlign::Bottom:
      align |= NVG_ALIGN_BOTTOM, y = bounds.B;
      break;
  }
  nvgTextAlign(mVG, align);
  nvgFillColor(mVG, ToNVGColor(text.mFGColor));
  if (text.mAngle == 0.0f) {
    nvgText(mVG, x, y, str, nullptr);
    return;
  }
  // Turned about its anchor point.
  nvgSave(mVG);
  nvgTranslate(mVG, x, y);
  nvgRotate(mVG, nvgDegToRad(text.mAngle));
  nvgText(mVG, 0.0f, 0.0f, str, nullptr);
  nvgRestore(mVG);
}

void NanoVGBackend::Fill(const IColor& color) {
  nvgFillColor(mVG, ToNVGColor(color));
  nvgFill(mVG);
}

void NanoVGBackend::Stroke(const IColor& color, float thickness) {
  nvgStrokeColor(mVG, ToNVGColor(color));
  nvgStrokeWidth(mVG, thickness);
  nvgLineJoin(mVG, NVG_MITER);
  nvgLineCap(mVG, NVG_BUTT);
  nvgMiterLimit(mVG, 10.0f);
  nvgStroke(mVG);
}

bool NanoVGBackend::ClearedByFill(const IColor& color, const IRECT& shape, float cornerRadius) {
  if (color.A < 255 || mClipped) return false;
  const IRECT& a = mArea;
  if (shape.L > a.L || shape.T > a.T || shape.R < a.R || shape.B < a.B) return false;
  const float r = std::min(cornerRadius, 0.5f * std::min(shape.W(), shape.H()));
  if (r > 0.0f) {
    // NanoVG's anti-aliased fill is opaque at every pixel whose centre lies half a pixel or
    // more inside the outline, and its flattened corners keep within a quarter of a pixel
    // of their arcs: a pixel centre counts as covered half a pixel inside a straight edge
    // and a whole pixel inside the rounding.
    const float pixel = 1.0f / mScale;
    for (const float x : {a.L + 0.5f * pixel, a.R - 0.5f * pixel}) {
      for (const float y : {a.T + 0.5f * pixel, a.B - 0.5f * pixel}) {
        const float dx = x - std::clamp(x, shape.L + r, shape.R - r);
        const float dy = y - std::clamp(y, shape.T + r, shape.B - r);
        const bool corner = dx != 0.0f && dy != 0.0f;
        if (std::hypot(dx, dy) > r - (corner ? pixel : 0.5f * pixel)) return false;
      }
    }
  }
  nvgCancelFrame(mVG);  // everything drawn in the area so far lies under the fill
  const NVGcolor c = ToNVGColor(color);
  glClearColor(c.r, c.g, c.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  return true;
}

void NanoVGBackend::FillRect(const IColor& color, const IRECT& bounds) {
  if (ClearedByFill(color, bounds, 0.0f)) return;
  nvgBeginPath(mVG);
  nvgRect(mVG, bounds.L, bounds.T, bounds.W(), bounds.H());
  Fill(color);
}

void NanoVGBackend::DrawRect(const IColor& color, const IRECT& bounds, float thickness) {
  nvgBeginPath(mVG);
  nvgRect(mVG, bounds.L, bounds.T, bounds.W(), bounds.H());
  Stroke(color, thickness);
}

void NanoVGBackend::FillRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius) {
  if (ClearedByFill(color, bounds, cornerRadius)) return;
  nvgBeginPath(mVG);
  nvgRoundedRect(mVG, bounds.L, bounds.T, bounds.W(), bounds.H(), cornerRadius);
  Fill(color);
}

void NanoVGBackend::DrawRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius, float thickness) {
  nvgBeginPath(mVG);
  nvgRoundedRect(mVG, bounds.L, bounds.T, bounds.W(), bounds.H(), cornerRadius);
  Stroke(color, thickness);
}

void NanoVGBackend::FillCircle(const IColor& color, float cx, float cy, float r) {
  nvgBeginPath(mVG);
  nvgCircle(mVG, cx, cy, r);
  Fill(color);
}

void NanoVGBackend::DrawCircle(const IColor& color, float cx, float cy, float r, float thickness) {
  nvgBeginPath(mVG);
  nvgCircle(mVG, cx, cy, r);
  Stroke(color, thickness);
}

void NanoVGBackend::DrawArc(const IColor& color, float cx, float cy, float r, float startAngle, float endAngle,
                            float thickness) {
  nvgBeginPath(mVG);
  nvgArc(mVG, cx, cy, r, ArcRadians(startAngle), ArcRadians(endAngle), endAngle >= startAngle ? NVG_CW : NVG_CCW);
  Stroke(color, thickness);
}

void NanoVGBackend::FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3) {
  nvgBeginPath(mVG);
  nvgMoveTo(mVG, x1, y1);
  nvgLineTo(mVG, x2, y2);
  nvgLineTo(mVG, x3, y3);
  nvgClosePath(mVG);
  Fill(color);
}

void NanoVGBackend::DrawLine(const IColor& color, float x1, float y1, float x2, float y2, float thickness) {
  nvgBeginPath(mVG);
  nvgMoveTo(mVG, x1, y1);
  nvgLineTo(mVG, x2, y2);
  Stroke(color, thickness);
}

void NanoVGBackend::PathClear() { mPath.Clear(); }
void NanoVGBackend::PathMoveTo(float x, float y) { mPath.MoveTo(x, y); }
void NanoVGBackend::PathLineTo(float x, float y) { mPath.LineTo(x, y); }
void NanoVGBackend::PathClose() { mPath.Close(); }
void NanoVGBackend::PathRoundRect(const IRECT& bounds, float cornerRadius) { mPath.RoundRect(bounds, cornerRadius); }

bool NanoVGBackend::SetPaint(const IPattern& pattern, bool stroke) {
  if (pattern.mType == EPatternType::Linear && pattern.mNStops > 1) return mStrips.SetPaint(pattern, stroke);
  const NVGcolor color = ToNVGColor(pattern.GetStop(0).mColor);
  stroke ? nvgStrokeColor(mVG, color) : nvgFillColor(mVG, color);
  return true;
}

void NanoVGBackend::PathFill(const IPattern& pattern, EFillRule rule) {
  if (mPath.Empty() || !SetPaint(pattern, false)) return;
  mPath.Replay(mVG, rule);
  nvgFill(mVG);
}

void NanoVGBackend::PathStroke(const IPattern& pattern, float thickness, const IStrokeOptions& options) {
  if (mPath.Empty() || !SetPaint(pattern, true)) return;
  mPath.Replay(mVG, EFillRule::Winding);
  nvgStrokeWidth(mVG, thickness);
  nvgLineJoin(mVG, ToNVG(options.mJoin));
  nvgLineCap(mVG, ToNVG(options.mCap));
  nvgMiterLimit(mVG, options.mMiterLimit);
  nvgStroke(mVG);
}

void NanoVGBackend::SetClip(const IRECT& bounds) {
  mClipped = !bounds.Empty();
  if (!mClipped) {
    nvgResetScissor(mVG);
  } else {
    nvgScissor(mVG, bounds.L, bounds.T, bounds.W(), bounds.H());
  }
}

}  // namespace iplug::igraphics
