#pragma once
// The editor's colours (alpha, red, green, blue). A colour that only one control uses is
// written in that control.
#include "IColor.h"
#include "UITypes.h"

namespace orvelui {

inline constexpr IColor kColorAccent{255, 232, 160, 32};
inline constexpr IColor kColorTextDim{255, 136, 136, 136};
inline constexpr IColor kColorText{255, 204, 204, 204};
inline constexpr IColor kColorTextUnit{255, 168, 168, 168};
inline constexpr IColor kColorWhite{255, 255, 255, 255};
inline constexpr IColor kColorMomentary{255, 48, 200, 112};
inline constexpr IColor kColorShort{255, 32, 144, 255};
inline constexpr IColor kColorCustom{255, 64, 208, 192};
inline constexpr IColor kColorFader{255, 192, 96, 224};
inline constexpr IColor kColorComp{255, 232, 96, 80};
inline constexpr IColor kColorBackground{255, 20, 20, 20};
inline constexpr IColor kColorPanel{255, 26, 26, 26};
inline constexpr IColor kColorGraphBg{255, 17, 17, 17};
inline constexpr IColor kColorOutline{255, 42, 42, 42};
inline constexpr IColor kColorKnobTrack{255, 51, 51, 51};
inline constexpr IColor kColorKnobFace{255, 30, 30, 30};
inline constexpr IColor kColorBarWell{255, 10, 10, 10};
inline constexpr IColor kColorGrid{255, 30, 30, 30};
inline constexpr IColor kColorGridMark{255, 48, 48, 32};
inline constexpr IColor kColorGridZero{255, 53, 48, 40};
inline constexpr IColor kColorSeparator{255, 40, 40, 40};
inline constexpr IColor kColorInactive{255, 68, 68, 68};
inline constexpr IColor kColorWarn{255, 255, 96, 64};
inline constexpr IColor kColorOffTarget{255, 255, 80, 48};
inline constexpr IColor kColorPeakOver{255, 255, 64, 64};
inline constexpr IColor kColorMeterRed{255, 255, 32, 32};
inline constexpr IColor kColorMeterYellow{255, 255, 204, 0};
inline constexpr IColor kColorMeterGreen{255, 80, 221, 80};
inline constexpr IColor kColorPeakOk{255, 128, 238, 128};
// The Integrated curve, cell and mode buttons share the accent; a compile-time copy, so a
// table built during static initialisation elsewhere never sees it unset.
inline constexpr IColor kColorIntegrated = kColorAccent;

}  // namespace orvelui
