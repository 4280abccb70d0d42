#include "NanoVGPath.h"

#include <cstddef>

#include "ContourWindings.h"
#include "NanoVGGL.h"

namespace iplug::igraphics {

void NanoVGPath::MoveTo(float x, float y) {
  mSteps.push_back({EStep::Move, {x, y}});
  mOpen = true;
  mStartX = x, mStartY = y;
}

void NanoVGPath::Continue(float x, float y) {
  if (mOpen) return;
  if (mSteps.empty()) {
    MoveTo(x, y);
  } else {
    MoveTo(mStartX, mStartY);
  }
}

void NanoVGPath::LineTo(float x, float y) {
  Continue(x, y);
  mSteps.push_back({EStep::Line, {x, y}});
}

void NanoVGPath::QuadTo(float cx, float cy, float x, float y) {
  Continue(cx, cy);
  mSteps.push_back({EStep::Quad, {cx, cy, x, y}});
}

void NanoVGPath::CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
  Continue(c1x, c1y);
  mSteps.push_back({EStep::Cubic, {c1x, c1y, c2x, c2y, x, y}});
}

void NanoVGPath::Close() {
  if (!mOpen) return;
  mSteps.push_back({EStep::Close, {}});
  mOpen = false;
}

void NanoVGPath::RoundRect(const IRECT& bounds, float cornerRadius) {
  mSteps.push_back({EStep::RoundRect, {bounds.L, bounds.T, bounds.W(), bounds.H(), cornerRadius}});
  mOpen = false;
  mStartX = bounds.L, mStartY = bounds.T;
}

void NanoVGPath::Replay(NVGcontext* vg, EFillRule rule) const {
  // Each contour's outline (every point, control points included) and its first step.
  std::vector<std::vector<ContourPoint>> outlines;
  std::vector<std::size_t> firstSteps;
  for (std::size_t i = 0; i < mSteps.size(); ++i) {
    const Step& step = mSteps[i];
    if (step.kind == EStep::Move || step.kind == EStep::RoundRect) {
      outlines.emplace_back();
      firstSteps.push_back(i);
    }
    std::vector<ContourPoint>& outline = outlines.back();
    switch (step.kind) {
      case EStep::Move:
      case EStep::Line:
        outline.push_back({step.v[0], step.v[1]});
        break;
      case EStep::Quad:
        outline.insert(outline.end(), {{step.v[0], step.v[1]}, {step.v[2], step.v[3]}});
        break;
      case EStep::Cubic:
        outline.insert(outline.end(), {{step.v[0], step.v[1]}, {step.v[2], step.v[3]}, {step.v[4], step.v[5]}});
        break;
      case EStep::Close:
        break;
      case EStep::RoundRect: {
        // nvgRoundedRect runs down the left side, along the bottom, up the right side.
        const float x = step.v[0], y = step.v[1], w = step.v[2], h = step.v[3];
        outline = {{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}};
        break;
      }
    }
  }
  const std::vector<bool> solid = SolidContours(outlines, rule);

  nvgBeginPath(vg);
  std::size_t contour = 0;
  for (std::size_t i = 0; i < mSteps.size(); ++i) {
    const Step& step = mSteps[i];
    const float* v = step.v;
    switch (step.kind) {
      case EStep::Move:
        nvgMoveTo(vg, v[0], v[1]);
        break;
      case EStep::Line:
        nvgLineTo(vg, v[0], v[1]);
        break;
      case EStep::Quad:
        nvgQuadTo(vg, v[0], v[1], v[2], v[3]);
        break;
      case EStep::Cubic:
        nvgBezierTo(vg, v[0], v[1], v[2], v[3], v[4], v[5]);
        break;
      case EStep::Close:
        nvgClosePath(vg);
        break;
      case EStep::RoundRect:
        nvgRoundedRect(vg, v[0], v[1], v[2], v[3], v[4]);
        break;
    }
    // The mark applies to the contour NanoVG added last: set it once the contour is laid.
    const bool lastOfContour =
        i + 1 == mSteps.size() || (contour + 1 < firstSteps.size() && firstSteps[contour + 1] == i + 1);
    if (lastOfContour) {
      nvgPathWinding(vg, solid[contour] ? NVG_SOLID : NVG_HOLE);
      ++contour;
    }
  }
}

}  // namespace iplug::igraphics
