#pragma once
// The five curve switches of the history graph (M, S, I, C and FADER), kept in the
// MeterHistory; the value strip flips them, the graph and its legend read them. The colour
// of each switch's curve, cell and legend entry. User-interface thread.
#include <array>

#include "MeterHistory.h"
#include "Palette.h"

namespace orvelui {

enum ECurveFlag : int { kFlagMomentary = 0, kFlagShort, kFlagIntegrated, kFlagCustom, kFlagFader, kNumCurveFlags };

inline constexpr std::array<IColor, kNumCurveFlags> kCurveFlagColors = {kColorMomentary, kColorShort,
                                                                       kColorIntegrated, kColorCustom, kColorFader};

// The flag of each switch, in switch order: history.*kCurveFlags[flag].
inline constexpr std::array<bool MeterHistory::*, kNumCurveFlags> kCurveFlags = {
    &MeterHistory::mShowMomentary, &MeterHistory::mShowShort, &MeterHistory::mShowIntegrated,
    &MeterHistory::mShowCustom, &MeterHistory::mShowFader};

}  // namespace orvelui
