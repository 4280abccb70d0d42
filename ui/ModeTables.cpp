/*
 * Holds the data behind the mode buttons and maps a mode value to its tooltip, its colour and
 * whether it is an integrated mode. The label and tooltip tables are indexed by mode value 0 to 7.
 * The colour and integrated tests reduce a value modulo 4 to its window kind, so the K and C
 * variants of a kind share a colour. ModeTooltip picks its row from the shared language setting on
 * each call, so it follows a language switch without any cached state.
 */
#include "ModeTables.h"

#include <cmath>

#include "Palette.h"
#include "UIText.h"

namespace orvelui {

const std::array<const char*, kNumModes> kModeLabels = {
    "Momentary", "Short", "Integrated", "Custom", "Momentary C", "Short C", "Integrated C", "Custom C",
};

const std::array<std::array<const char*, kNumModes>, 2> kModeTooltips = {{
    {{
        "Momentary - K-vazeni, okno 400 ms (rychla loudness).",
        "Short - K-vazeni, okno 3 s.",
        "Integrated - K-vazeni, prumer od resetu (standard pro normalizaci).",
        "Custom - K-vazeni, vlastni okno (knob Window).",
        "Momentary C - C-vazeni (IEC 61672), okno 400 ms.",
        "Short C - C-vazeni, okno 3 s.",
        "Integrated C - C-vazeni, prumer od resetu.",
        "Custom C - C-vazeni, vlastni okno.",
    }},
    {{
        "Momentary - K-weighted, 400 ms window (fast loudness).",
        "Short - K-weighted, 3 s window.",
        "Integrated - K-weighted, average since reset (the normalisation standard).",
        "Custom - K-weighted, your own window (WINDOW knob).",
        "Momentary C - C-weighted (IEC 61672), 400 ms window.",
        "Short C - C-weighted, 3 s window.",
        "Integrated C - C-weighted, average since reset.",
        "Custom C - C-weighted, your own window.",
    }},
}};

const char* ModeTooltip(int mode) {
  // Out-of-range values give the empty string instead of reading past the table.
  if (mode < 0 || mode >= kNumModes) return "";
  // Any language other than English falls back to row 0.
  const int row = gLang.load() == kLangEnglish ? 1 : 0;
  return kModeTooltips[static_cast<std::size_t>(row)][static_cast<std::size_t>(mode)];
}

iplug::igraphics::IColor ModeColor(int mode) {
  constexpr std::array<iplug::igraphics::IColor, 4> kKindColors = {kColorMomentary, kColorShort, kColorIntegrated,
                                                                    kColorCustom};
  // The double modulo keeps negative values in 0 to 3: mode -1 gives ((-1 % 4) + 4) % 4 = 3, the
  // custom colour, where -1 % 4 alone would be -1 and index before the array.
  return kKindColors[static_cast<std::size_t>(((mode % 4) + 4) % 4)];
}

bool IsIntegratedMode(const iplug::IParam* modeParam) {
  if (!modeParam) return false;
  // Truncation is towards zero, so 2.9 counts as 2 and 6.5 as 6, and both are integrated; the
  // double modulo maps -2 to 2 as well.
  const long mode = static_cast<long>(std::trunc(modeParam->Value()));
  return ((mode % 4) + 4) % 4 == 2;
}

}  // namespace orvelui
