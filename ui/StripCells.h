#pragma once
// What each cell of the value strip shows, built from the MeterHistory at each draw: its
// label, its value text and their colours. User-interface thread.
#include <array>

#include "IColor.h"
#include "UIText.h"
#include "ValueText.h"

class MeterHistory;

namespace orvelui {

// The UI text of each cell's tooltip, in cell order.
inline constexpr std::array<EUIText, 6> kStripTooltipIds = {kTextStripMomentaryTip,  kTextStripShortTermTip,
                                                            kTextStripIntegratedTip, kTextStripCustomTip,
                                                            kTextStripFaderTip,      kTextStripLimiterTip};

struct StripCell {
  const char* label;
  NumberText value;
  iplug::igraphics::IColor labelColor, valueColor;
  bool switchable;  // a curve switch (the first five cells), with an underline
  bool shown;       // the switch's flag
  bool operator==(const StripCell&) const = default;
};

// Cell i (0 to 5) as it is now.
StripCell MakeStripCell(const MeterHistory& history, int i);

// The value texts: a loudness "-inf" at or below -69 (not-a-number and infinities too),
// else one decimal; the fader the same with "+" above 0; the limiter's reduction 0.0 for
// less than 0.1 dB, else one decimal (floor -60, never "-inf").
NumberText LoudnessText(float v);
NumberText FaderText(float v);
NumberText LimiterText(float v);

}  // namespace orvelui
