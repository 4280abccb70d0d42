#pragma once
// Where the history graph draws, derived from its rectangle at each draw: the plot, the
// three vertical scales, the tab strip, the time axis (newest point at the plot's right
// edge, one point per unit leftwards) and the frequency axis. Editor units, floating point.
#include <array>

#include "IRECT.h"
#include "UITypes.h"

namespace orvelui {

// The views of the graph, stored in MeterHistory::mView.
enum EGraphView : int { kViewLoudness = 0, kViewFader, kViewSpectrum, kNumGraphViews };

// The tab texts in view order (the same in both languages).
inline constexpr std::array<const char*, kNumGraphViews> kGraphViewLabels = {"LOUDNESS", "FADER", "SPECTRUM"};

// A stored view as drawn: anything outside the three views is the loudness view.
EGraphView DrawnView(int storedView);

// A vertical scale from lo (the plot's bottom edge) to hi (its top edge).
struct GraphScale {
  float lo, hi;
};
inline constexpr GraphScale kLoudnessScale{-60.0f, 6.0f};  // LUFS
inline constexpr GraphScale kFaderScale{-24.0f, 24.0f};    // dB
inline constexpr GraphScale kSpectrumScale{-90.0f, 0.0f};  // dB

class GraphGeometry {
 public:
  static constexpr float kTabWidth = 78.0f;

  explicit GraphGeometry(const IRECT& bounds);

  const IRECT& Bounds() const { return mBounds; }
  const IRECT& Plot() const { return mPlot; }
  const IRECT& TabStrip() const { return mTabStrip; }
  IRECT Tab(int i) const;
  // The view whose tab holds the point (half-open), or -1.
  int TabAt(float x, float y) const;

  // y of v on the scale: values beyond it at its edge, non-finite values at its floor.
  float Y(const GraphScale& scale, float v) const;

  // The most points a curve shows: one per whole unit of the plot's width.
  int MaxPoints() const;
  // x of the point of age i (0 = newest, at the right edge).
  float PointX(int i) const { return mPlot.R - 1.0f - static_cast<float>(i); }
  // The age in whole seconds of the oldest point the plot can show at ticksPerSecond.
  int ShownSeconds(int ticksPerSecond) const;

  // x of a frequency (Hz) on the spectrum's logarithmic axis, 20 Hz to 20 kHz.
  float FrequencyX(float hz) const;
  // x of spectrum cell j of cells (the first on the left edge, the last on the right).
  float CellX(int j, int cells) const;

 private:
  IRECT mBounds, mPlot, mTabStrip;
};

}  // namespace orvelui
