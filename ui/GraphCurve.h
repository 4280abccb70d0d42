#pragma once
// One curve of the history graph: its newest n points from the right edge of the plot
// leftwards, solid or dashed (6 ticks on and 6 off, the pattern tied to the ticks that wrote
// the points, so it scrolls with the data). Either way one stroked path: a dashed curve has
// a sub-path per run of lit segments (a line each would cost a draw call per segment).
// User-interface thread.
#include <cstdint>

#include "GraphGeometry.h"
#include "IColor.h"

class MeterHistory;

namespace iplug::igraphics {
class IGraphics;
}

namespace orvelui {

enum class ECurveStroke { Solid, Dashed };

struct CurveStyle {
  iplug::igraphics::IColor color;
  GraphScale scale;
  float width;
  ECurveStroke stroke;
};

// Draws points 0 to n - 1 of the curve (n at least 2 and at most the history's fill).
void DrawCurve(iplug::igraphics::IGraphics& g, const GraphGeometry& geometry, const MeterHistory& history,
               int curve, int n, const CurveStyle& style);

// What DrawCurve's picture depends on. A curve whose points all lie at one height (top and
// bottom the same) draws the same line after every tick; any other curve, and every dashed
// one, moves at each tick.
struct CurveShown {
  int points = 0;                   // 0: nothing drawn (fewer than 2 points)
  float top = 0.0f, bottom = 0.0f;  // the heights of its highest and its lowest point
  float reach = 0.0f;               // how far its stroke may reach beyond its points
  std::int64_t tick = -1;           // the history's tick count when the curve moves at each tick, else -1
  bool operator==(const CurveShown&) const = default;
};
CurveShown ShownCurve(const GraphGeometry& geometry, const MeterHistory& history, int curve, int n,
                      const CurveStyle& style);
// Where the pictures of a curve that changed from before to after differ: around its old
// and new ends when it only grew at its old end while flat (as while the history fills),
// else across the plot, between the highest and the lowest of its points in either.
IRECT ChangedCurveArea(const GraphGeometry& geometry, const CurveShown& before, const CurveShown& after);

// Whether the segment that ends at point i (from point i - 1) is lit in a dashed curve:
// the tick that wrote point i, tickCount - 1 - i, lies in the first half of its period of 12.
bool DashLit(std::int64_t tickCount, int i);

}  // namespace orvelui
