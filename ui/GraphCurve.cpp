#include "GraphCurve.h"

#include "IGraphics.h"
#include "MeterHistory.h"

namespace orvelui {
namespace {

constexpr std::int64_t kDashPeriod = 12;  // ticks
constexpr std::int64_t kDashOn = 6;
// Beyond an end of a line: half the widest curve, its anti-aliased cap, and to spare.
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
  const float flatY = geometry.Y(style.scale, history.Point(curve, 0));
  bool flat = true;
  for (int i = 1; i < n && flat; ++i) flat = geometry.Y(style.scale, history.Point(curve, i)) == flatY;
  const bool moves = !flat || style.stroke == ECurveStroke::Dashed;
  return {n, flat ? flatY : 0.0f, moves ? history.mTickCount : -1};
}

std::optional<IRECT> GrowthArea(const GraphGeometry& geometry, const CurveShown& before, const CurveShown& after) {
  const bool grewFlat = before.points >= 2 && after.points > before.points && before.tick < 0 && after.tick < 0 &&
                        before.flatY == after.flatY;
  if (!grewFlat) return std::nullopt;
  const float oldEnd = geometry.PointX(before.points - 1), newEnd = geometry.PointX(after.points - 1);
  return IRECT(newEnd - kEndReach, after.flatY - kEndReach, oldEnd + kEndReach, after.flatY + kEndReach);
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
