#pragma once
// The eight measurement modes as the editor shows them: the mode buttons' labels, their
// tooltips in both languages and their colours, and whether a mode value is one of the
// integrated modes (which grey out the WINDOW knob and its caption). User-interface thread.
#include <array>

#include "IColor.h"
#include "IParam.h"

namespace orvelui {

inline constexpr int kNumModes = 8;

// By mode value 0 to 7.
extern const std::array<const char*, kNumModes> kModeLabels;
// Row 0 Czech, row 1 English; by mode value.
extern const std::array<std::array<const char*, kNumModes>, 2> kModeTooltips;

// The tooltip of the mode's button in the current language.
const char* ModeTooltip(int mode);
// The colour of the mode's window kind (mode modulo 4): momentary, short, integrated, custom.
iplug::igraphics::IColor ModeColor(int mode);

// The mode parameter's value, truncated, taken modulo 4, is 2 (Integrated, K or C);
// false without the parameter.
bool IsIntegratedMode(const iplug::IParam* modeParam);

}  // namespace orvelui
