#pragma once
// A path kept by the back end until it is painted: moves, lines, curves, closes and rounded
// rectangles. NanoVG forgets its path whenever a shape is drawn and would force one
// orientation onto every contour, so the path is kept here and replayed into NanoVG for
// each fill or stroke, with each contour marked solid or hole for the fill rule
// (ContourWindings.h). Editor or document units; user-interface thread.
#include <vector>

#include "IPattern.h"
#include "IRECT.h"

struct NVGcontext;

namespace iplug::igraphics {

class NanoVGPath {
 public:
  void Clear() {
    mSteps.clear();
    mOpen = false;
  }
  bool Empty() const { return mSteps.empty(); }
  void MoveTo(float x, float y);
  // Without a contour to continue, a line starts one: at its own point after nothing, at
  // the start of the contour just closed after a close.
  void LineTo(float x, float y);
  void QuadTo(float cx, float cy, float x, float y);
  void CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
  void Close();
  // A closed contour of its own, as nvgRoundedRect draws it.
  void RoundRect(const IRECT& bounds, float cornerRadius);

  // Begins a NanoVG path and lays this one into it, each contour marked for rule.
  void Replay(NVGcontext* vg, EFillRule rule) const;

 private:
  enum class EStep { Move, Line, Quad, Cubic, Close, RoundRect };
  struct Step {
    EStep kind;
    float v[6];  // points as in SVGCommand; RoundRect: x, y, width, height, radius
  };
  // Continues the contour in progress, starting one first where a curve or line needs it.
  void Continue(float x, float y);

  std::vector<Step> mSteps;
  bool mOpen = false;  // a contour is in progress (not closed)
  float mStartX = 0.0f, mStartY = 0.0f;
};

}  // namespace iplug::igraphics
