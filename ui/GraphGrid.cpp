// The grids and scale labels of the graph's three views, and the fader scale.
#include <algorithm>
#include <array>

#include "EditorConstants.h"
#include "GraphParts.h"
#include "IGraphics.h"
#include "Palette.h"
#include "ValueText.h"

namespace orvelui {
namespace {

// Levels in LUFS, top to bottom; 0 and -23 are drawn as marked lines.
constexpr std::array<int, 10> kLoudnessLines = {6, 0, -6, -12, -18, -23, -30, -40, -50, -60};
constexpr std::array<int, 5> kFaderLines = {24, 12, 0, -12, -24};
constexpr std::array<int, 5> kSpectrumLines = {0, -20, -40, -60, -80};
struct FrequencyLine {
  float hz;
  const char* label;
};
constexpr std::array<FrequencyLine, 3> kFrequencyLines = {{{100.0f, "100"}, {1000.0f, "1k"}, {10000.0f, "10k"}}};

// The target line's dashes are 6 units long, one every 10 units.
constexpr float kTargetDash = 6.0f, kTargetDashPeriod = 10.0f;

// A horizontal grid line across the plot and its label in the left margin.
void DrawLevelLine(IGraphics& g, const GraphGeometry& geo, const GraphScale& scale, int value,
                   const IColor& lineColor, const IColor& labelColor, bool withPlus) {
  const IRECT& p = geo.Plot();
  // The value goes through Y, so a value beyond the scale sits at its edge.
  const float y = geo.Y(scale, static_cast<float>(value));
  g.DrawHorizontalLine(lineColor, y, p.L, p.R);
  const float left = geo.Bounds().L;
  // The label is 10 tall, centred on the line and right-aligned. It ends 3 units short of the
  // plot, inside its 32-unit left margin.
  g.DrawText(IText(9.6f, labelColor, kFontRegular, EAlign::Far), NumberText::Whole(value, withPlus).Get(),
             IRECT(left, y - 5.0f, left + 29.0f, y + 5.0f));
}

void DrawUnit(IGraphics& g, const GraphGeometry& geo) {
  const float left = geo.Bounds().L;
  const float top = geo.Plot().T;
  g.DrawText(IText(8.4f, kColorTextDim, kFontRegular, EAlign::Near), "dB",
             IRECT(left + 2.0f, top + 1.0f, left + 30.0f, top + 10.0f));
}

}  // namespace

void DrawLoudnessGrid(IGraphics& g, const GraphGeometry& geo, float target, LabelSpace& labels) {
  const IRECT& p = geo.Plot();
  const float y = geo.Y(kLoudnessScale, target);
  g.PathClear();  // the dashes as one path, stroked once
  // The last dash is cut at the plot's right edge by the min, so no dash crosses into the margin.
  for (float x = p.L; x < p.R; x += kTargetDashPeriod) {
    g.PathMoveTo(x, y);
    g.PathLineTo(std::min(x + kTargetDash, p.R), y);
  }
  g.PathStroke(kColorAccent.WithAlpha(128), 1.0f);
  // The target label is kept so that DrawFaderScale later leaves out marks it would cover. A
  // non-finite target reads as the scale floor, -60.0 LUFS.
  labels.DrawKept(g, IText(9.6f, kColorAccent.WithAlpha(204), kFontBold, EAlign::Far),
                  NumberText::OneDecimal(FiniteOr(target, kLoudnessScale.lo)).Append(" LUFS").Get(),
                  IRECT(p.R - 56.0f, y - 10.0f, p.R - 1.0f, y));
  for (int v : kLoudnessLines) {
    // Marked lines get the mark colour and an accent label; all other lines are dim.
    const bool marked = v == 0 || v == -23;
    DrawLevelLine(g, geo, kLoudnessScale, v, marked ? kColorGridMark : kColorGrid,
                  marked ? kColorAccent.WithAlpha(153) : kColorTextDim, false);
  }
}

void DrawFaderGrid(IGraphics& g, const GraphGeometry& geo) {
  for (int v : kFaderLines) {
    // Fader labels carry a sign (withPlus), so positive values read like +12; the 0 dB line has
    // its own colour.
    DrawLevelLine(g, geo, kFaderScale, v, v == 0 ? kColorGridZero : kColorGrid,
                  v == 0 ? kColorFader.WithAlpha(179) : kColorTextDim, true);
  }
  DrawUnit(g, geo);
}

void DrawSpectrumGrid(IGraphics& g, const GraphGeometry& geo) {
  for (int v : kSpectrumLines) DrawLevelLine(g, geo, kSpectrumScale, v, kColorGrid, kColorTextDim, false);
  const IRECT& p = geo.Plot();
  for (const FrequencyLine& f : kFrequencyLines) {
    const float x = geo.FrequencyX(f.hz);
    g.DrawVerticalLine(kColorGrid, x, p.T, p.B);
    g.DrawText(IText(9.0f, kColorTextDim, kFontRegular, EAlign::Center), f.label,
               IRECT(x - 14.0f, p.B + 1.0f, x + 14.0f, p.B + 11.0f));
  }
  DrawUnit(g, geo);
}

void DrawFaderScale(IGraphics& g, const GraphGeometry& geo, const LabelSpace& labels) {
  const IRECT& p = geo.Plot();
  for (int v : kFaderLines) {
    const float y = geo.Y(kFaderScale, static_cast<float>(v));
    // This only leaves marks out if the target and time labels were kept first in the same
    // LabelSpace. DrawLoudnessGrid and DrawTimeLabels must therefore run before it.
    labels.DrawIfClear(g, IText(8.4f, kColorFader.WithAlpha(v == 0 ? 128 : 82), kFontRegular, EAlign::Far),
                       NumberText::Whole(v, true).Get(), IRECT(p.R - 26.0f, y - 5.0f, p.R - 2.0f, y + 5.0f));
  }
}

}  // namespace orvelui
