// The graph's time labels, its integrated-time readout and its view tabs.
#include <cmath>

#include "EditorConstants.h"
#include "GraphParts.h"
#include "IGraphics.h"
#include "MeterHistory.h"
#include "Palette.h"
#include "UIText.h"
#include "ValueText.h"

namespace orvelui {

void DrawTimeLabels(IGraphics& g, const GraphGeometry& geo, LabelSpace& labels) {
  const IRECT& p = geo.Plot();
  const float bottom = geo.Bounds().B;
  // The oldest age is shown as negative: ShownSeconds of 30 gives "-30s" at the plot's left end.
  const NumberText oldest =
      NumberText::Whole(-geo.ShownSeconds(kHistoryTicksPerSecond)).Append("s");
  labels.DrawKept(g, IText(9.6f, kColorTextDim, kFontRegular, EAlign::Near), oldest.Get(),
                  IRECT(p.L, bottom - 13.0f, p.L + 30.0f, bottom - 1.0f));
  // Right-aligned so it ends at the plot's right edge, under the newest point.
  labels.DrawKept(g, IText(9.6f, kColorTextDim, kFontRegular, EAlign::Far), UIStr(kTextTimeNow),
                  IRECT(p.R - 30.0f, bottom - 13.0f, p.R, bottom - 1.0f));
}

std::int64_t MeasuredSeconds(std::int64_t samples, double sampleRate) {
  // Written as !(sampleRate > 0.0) so that a NaN rate also returns 0.
  if (samples <= 0 || !(sampleRate > 0.0)) return 0;
  constexpr double kLongest = 1.0e15;  // seconds; far beyond any session, keeps the cast defined
  // trunc drops part seconds: 100000 samples at 48000 Hz gives 2. The cap keeps the double within
  // range of the int64 cast.
  return static_cast<std::int64_t>(std::min(std::trunc(static_cast<double>(samples) / sampleRate), kLongest));
}

void DrawTimeReadout(IGraphics& g, const GraphGeometry& geo, const MeterHistory& history) {
  const float left = geo.Plot().L;
  const float top = geo.Bounds().T;
  g.DrawText(IText(10.8f, kColorAccent.WithAlpha(179), kFontBold, EAlign::Near),
             NumberText::MinutesSeconds(MeasuredSeconds(history.mMeasuredSamples, history.mSampleRate)).Get(),
             IRECT(left + 2.0f, top + 4.0f, left + 48.0f, top + 15.0f));
  g.DrawText(IText(9.0f, kColorTextDim, kFontRegular, EAlign::Near), "INT",
             IRECT(left + 2.0f, top + 15.0f, left + 48.0f, top + 24.0f));
}

void DrawTabs(IGraphics& g, const GraphGeometry& geo, EGraphView view) {
  for (int i = 0; i < kNumGraphViews; ++i) {
    const IRECT tab = geo.Tab(i);
    // Only the current view's tab is drawn in the accent colour.
    g.DrawText(IText(10.2f, i == view ? kColorAccent : kColorTextDim, kFontBold, EAlign::Center),
               kGraphViewLabels[static_cast<std::size_t>(i)], tab);
    // Separators only go between tabs, two for three. Each is centred on the edge the neighbouring
    // tabs share.
    if (i + 1 < kNumGraphViews)
      g.DrawText(IText(10.2f, kColorTextDim, kFontRegular, EAlign::Center), "|",
                 IRECT(tab.R - 4.0f, tab.T, tab.R + 4.0f, tab.B));
  }
}

}  // namespace orvelui
