#include "GraphCurve.h"

#include <algorithm>

#include "IGraphics.h"
#include "MeterHistory.h"

namespace orvelui {
namespace {

constexpr std::int64_t kDashPeriod = 12;  // ticks
constexpr std::int64_t kDashOn = 6;
constexpr float kMitreLimit = 10.0f;  // of the stroke's joins
// Beyond an end of a straight line: half the widest curve, its anti-aliased cap, to spare.
constexpr float kEndReach = 4.0f;

}  // namespace

bool DashLit(std::int64_t tickCount, int i) {
  std::int64_t phase = (tickCount - 1 - i) % kDashPeriod;
  if (phase < 0) phase += kDashPeriod;
  return phase < kDashOn;
}

CurveShown ShownCurve(const GraphGeometry& geometry, const MeterHistory& history, int curve, int n,
                      const CurveStyle& style) {
  if (n < 2) return {};
  CurveShown shown;
  shown.points = n;
  shown.top = shown.bottom = geometry.Y(style.scale, history.Point(curve, 0));
  for (int i = 1; i < n; ++i) {
    const float y = geometry.Y(style.scale, history.Point(curve, i));
    shown.top = std::min(shown.top, y);
    shown.bottom = std::max(shown.bottom, y);
  }
  // A mitre reaches up to the limit times half the width beyond its point; then the fringe
  // and a unit to spare.
  shown.reach = 0.5f * style.width * kMitreLimit + 2.0f;
  if (shown.top != shown.bottom || style.stroke == ECurveStroke::Dashed) shown.tick = history.mTickCount;
  return shown;
}

IRECT ChangedCurveArea(const GraphGeometry& geometry, const CurveShown& before, const CurveShown& after) {
  const bool grewFlat = before.points >= 2 && after.points > before.points && before.tick < 0 && after.tick < 0 &&
                        before.top == after.top && before.reach == after.reach;
  if (grewFlat) {
    const float oldEnd = geometry.PointX(before.points - 1), newEnd = geometry.PointX(after.points - 1);
    return IRECT(newEnd - kEndReach, after.top - kEndReach, oldEnd + kEndReach, after.top + kEndReach);
  }
  const IRECT& plot = geometry.Plot();
  float top = plot.B, bottom = plot.T;
  for (const CurveShown* c : {&before, &after}) {
    if (c->points < 2) continue;
    top = std::min(top, c->top - c->reach);
    bottom = std::max(bottom, c->bottom + c->reach);
  }
  return IRECT(plot.L, top, plot.R, bottom);
}

void DrawCurve(iplug::igraphics::IGraphics& g, const GraphGeometry& geometry, const MeterHistory& history,
               int curve, int n, const CurveStyle& style) {
  const auto pointY = [&](int i) { return geometry.Y(style.scale, history.Point(curve, i)); };
  if (style.stroke == ECurveStroke::Solid) {
    g.PathClear();
    g.PathMoveTo(geometry.PointX(0), pointY(0));
    for (int i = 1; i < n; ++i) g.PathLineTo(geometry.PointX(i), pointY(i));
    g.PathStroke(style.color, style.width);  // mitre joins (limit 10), butt caps
    return;
  }
  // The lit segments as one path, one sub-path per run of lit segments, stroked once.
  g.PathClear();
  bool inRun = false;
  float prevY = pointY(0);
  for (int i = 1; i < n; ++i) {
    const float y = pointY(i);
    const bool lit = DashLit(history.mTickCount, i);
    if (lit && !inRun) g.PathMoveTo(geometry.PointX(i - 1), prevY);
    if (lit) g.PathLineTo(geometry.PointX(i), y);
    inRun = lit;
    prevY = y;
  }
  g.PathStroke(style.color, style.width);
}

}  // namespace orvelui
