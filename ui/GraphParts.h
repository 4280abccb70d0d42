#pragma once
// The pieces the history graph draws, each from the geometry of the current draw and the
// values it is given: grids and scales, time labels, the integrated-time readout, the tab
// strip, the legends and the spectrum. OrvelGraph::Draw calls them in drawing order.
// User-interface thread.
#include <array>
#include <cstdint>

#include "GraphGeometry.h"
#include "IText.h"
#include "LabelSpace.h"
#include "MeterSnapshot.h"
#include "UITypes.h"

class MeterHistory;

namespace iplug::igraphics {
class IGraphics;
}

namespace orvelui {

// Grids and scale labels left of the plot (GraphGrid.cpp). target in LUFS; the target
// label is kept in labels.
void DrawLoudnessGrid(IGraphics& g, const GraphGeometry& geo, float target, LabelSpace& labels);
void DrawFaderGrid(IGraphics& g, const GraphGeometry& geo);
void DrawSpectrumGrid(IGraphics& g, const GraphGeometry& geo);
// The fader scale at the plot's right edge, over the loudness view while its curve shows;
// a mark that would overlap a kept label (the target, a time label) is left out.
void DrawFaderScale(IGraphics& g, const GraphGeometry& geo, const LabelSpace& labels);

// Labels (GraphLabels.cpp): "now" under the right end of the plot and the age of its left
// end, both kept in labels; the time counted into the integrated measurement; the view tabs.
void DrawTimeLabels(IGraphics& g, const GraphGeometry& geo, LabelSpace& labels);
void DrawTimeReadout(IGraphics& g, const GraphGeometry& geo, const MeterHistory& history);
void DrawTabs(IGraphics& g, const GraphGeometry& geo, EGraphView view);
// Whole seconds of samples at sampleRate; 0 unless both are positive.
std::int64_t MeasuredSeconds(std::int64_t samples, double sampleRate);

// Legends (GraphLegend.cpp): the five switches of the loudness view; the four windows of
// the fader view with the current window (0 to 3) marked.
void DrawLoudnessLegend(IGraphics& g, const GraphGeometry& geo, const MeterHistory& history);
void DrawFaderLegend(IGraphics& g, const GraphGeometry& geo, const MeterHistory& history, int window);

// The spectrum's area and line inside the plot, from the levels of its cells in dB, and its
// title (GraphSpectrum.cpp).
using SpectrumLevels = std::array<float, kSpectrumBands>;
void DrawSpectrum(IGraphics& g, const GraphGeometry& geo, const SpectrumLevels& levels);
void DrawSpectrumTitle(IGraphics& g, const GraphGeometry& geo);

}  // namespace orvelui
