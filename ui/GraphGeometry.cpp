/*
 * Builds the graph's regions from the bounds given at construction: the plot is the bounds less
 * fixed margins, and the tab strip is centred over the plot. All mapping methods then place values
 * inside that plot. Y maps a value on a vertical scale, PointX the age of a history point,
 * FrequencyX a frequency and CellX a spectrum cell. MaxPoints and ShownSeconds both follow from
 * the plot's width, so the time axis keeps one point per unit.
 */
#include "GraphGeometry.h"

#include <algorithm>
#include <cmath>

namespace orvelui {
namespace {

constexpr float kPlotLeftMargin = 32.0f;    // the scale labels
constexpr float kPlotBottomMargin = 14.0f;  // the frequency and time labels
constexpr float kPlotMargin = 2.0f;         // top and right
constexpr float kTabTop = 4.0f, kTabBottom = 17.0f;
constexpr int kNumTabs = 3;

}  // namespace

// Every value other than fader or spectrum draws as loudness, out-of-range ones included: 7 or -1
// gives kViewLoudness.
EGraphView DrawnView(int storedView) {
  return storedView == kViewFader || storedView == kViewSpectrum ? static_cast<EGraphView>(storedView)
                                                                 : kViewLoudness;
}

GraphGeometry::GraphGeometry(const IRECT& bounds)
    : mBounds(bounds),
      mPlot(bounds.L + kPlotLeftMargin, bounds.T + kPlotMargin, bounds.R - kPlotMargin,
            bounds.B - kPlotBottomMargin) {
  // Three tabs of 78 make a strip 234 wide, so it starts 117 left of the plot's middle.
  const float x0 = mPlot.L + mPlot.W() / 2.0f - kTabWidth * kNumTabs / 2.0f;
  mTabStrip = IRECT(x0, bounds.T + kTabTop, x0 + kTabWidth * kNumTabs, bounds.T + kTabBottom);
}

IRECT GraphGeometry::Tab(int i) const {
  const float left = mTabStrip.L + kTabWidth * static_cast<float>(i);
  return IRECT(left, mTabStrip.T, left + kTabWidth, mTabStrip.B);
}

int GraphGeometry::TabAt(float x, float y) const {
  if (!mTabStrip.Contains(x, y)) return -1;
  // The clamp keeps the index between 0 and 2 however the division rounds.
  return std::clamp(static_cast<int>((x - mTabStrip.L) / kTabWidth), 0, kNumTabs - 1);
}

float GraphGeometry::Y(const GraphScale& scale, float v) const {
  // Example on the loudness scale of -60 to 6: v = -27 gives (-27 + 60) / 66 = 0.5, so y lies
  // halfway up the plot; NaN lands on the bottom edge.
  const float clamped = std::isfinite(v) ? std::clamp(v, scale.lo, scale.hi) : scale.lo;
  return mPlot.B - (clamped - scale.lo) / (scale.hi - scale.lo) * mPlot.H();
}

int GraphGeometry::MaxPoints() const {
  constexpr float kMostPoints = 1.0e6f;  // far beyond any history; keeps the count an int
  return mPlot.W() > 0.0f ? static_cast<int>(std::min(mPlot.W(), kMostPoints)) : 0;
}

int GraphGeometry::ShownSeconds(int ticksPerSecond) const {
  const int oldestAge = std::max(MaxPoints() - 1, 0);
  // Example: a plot 601 wide shows 601 points, so the oldest is 600 ticks old; at 20 ticks per
  // second this is 30 s.
  return static_cast<int>(std::lround(static_cast<double>(oldestAge) / ticksPerSecond));
}

float GraphGeometry::FrequencyX(float hz) const {
  // 20 Hz maps to the left edge (log 1 = 0) and 20 kHz to the right edge (20000 / 20 = 1000). 1
  // kHz lies at log 50 / log 1000, about 0.57 of the width.
  return mPlot.L + mPlot.W() * std::log(hz / 20.0f) / std::log(1000.0f);
}

float GraphGeometry::CellX(int j, int cells) const {
  // With 96 cells each step is W / 95, so cell 95 lands exactly on the right edge.
  return mPlot.L + static_cast<float>(j) / static_cast<float>(cells - 1) * mPlot.W();
}

}  // namespace orvelui
