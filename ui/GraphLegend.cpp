// The legends of the graph's loudness and fader views.
#include <array>

#include "CurveFlags.h"
#include "EditorConstants.h"
#include "GraphParts.h"
#include "IGraphics.h"

namespace orvelui {
namespace {

// Indexed by curve flag, the same j as kCurveFlags and kCurveFlagColors.
constexpr std::array<const char*, kNumCurveFlags> kLegendLetters = {"M", "S", "I", "C", "F"};

// A hidden curve's swatch and letter fall back to the dim text colour, the swatch more faded (128)
// than the letter (153).
IColor SwatchColor(bool shown, int flag) {
  return shown ? kCurveFlagColors[static_cast<std::size_t>(flag)] : kColorTextDim.WithAlpha(128);
}
IColor LetterColor(bool shown, int flag) {
  return shown ? kCurveFlagColors[static_cast<std::size_t>(flag)] : kColorTextDim.WithAlpha(153);
}

}  // namespace

void DrawLoudnessLegend(IGraphics& g, const GraphGeometry& geo, const MeterHistory& history) {
  const float top = geo.Bounds().T;
  for (int j = 0; j < kNumCurveFlags; ++j) {
    // Five entries 24 apart; the last starts 24 left of the plot's right edge.
    const float x = geo.Plot().R - 120.0f + 24.0f * static_cast<float>(j);
    // Reads the flag through its member pointer in kCurveFlags, so the order of that table decides
    // which switch each letter shows.
    const bool shown = history.*kCurveFlags[static_cast<std::size_t>(j)];
    g.FillRect(SwatchColor(shown, j), IRECT(x, top + 10.0f, x + 12.0f, top + 12.0f));
    g.DrawText(IText(10.8f, LetterColor(shown, j), kFontBold, EAlign::Near),
               kLegendLetters[static_cast<std::size_t>(j)], IRECT(x + 15.0f, top + 6.0f, x + 33.0f, top + 16.0f));
  }
}

void DrawFaderLegend(IGraphics& g, const GraphGeometry& geo, const MeterHistory& history, int window) {
  const float top = geo.Bounds().T;
  // Only the flags before kFlagFader, which are the windows; the fader flag itself gets no entry
  // here.
  for (int j = 0; j < kFlagFader; ++j) {
    const float x = geo.Plot().R - 96.0f + 22.0f * static_cast<float>(j);
    const bool shown = history.*kCurveFlags[static_cast<std::size_t>(j)];
    const bool current = j == window;
    // The current window gets a solid 12-wide swatch. The others get three 2-wide dashes at 0, 4
    // and 8 across the same span.
    if (current) {
      g.FillRect(SwatchColor(shown, j), IRECT(x, top + 10.0f, x + 12.0f, top + 12.0f));
    } else {
      for (float d : {0.0f, 4.0f, 8.0f})
        g.FillRect(SwatchColor(shown, j), IRECT(x + d, top + 10.0f, x + d + 2.0f, top + 12.0f));
    }
    g.DrawText(IText(10.8f, LetterColor(shown, j), current ? kFontBold : kFontRegular, EAlign::Near),
               kLegendLetters[static_cast<std::size_t>(j)], IRECT(x + 15.0f, top + 6.0f, x + 31.0f, top + 16.0f));
  }
}

}  // namespace orvelui
