/*
 * Paints the editor's fixed lettering and remembers what it painted, so AddChangedAreas can
 * compare that with the current state. Current reads the panel flag from the meter history and the
 * mode parameter through the delegate. Draw stores that snapshot in mDrawn before painting, so the
 * next comparison is made against what is on screen. The caption centres are computed from the
 * margin and knob width passed to the constructor.
 */
#include "OrvelChrome.h"

#include <array>
#include <cmath>
#include <string>

#include "EditorConstants.h"
#include "IEditorDelegate.h"
#include "IGraphics.h"
#include "MeterHistory.h"
#include "ModeTables.h"
#include "OrvelNormalizer.h"
#include "Palette.h"
#include "UITypes.h"

namespace orvelui {
namespace {

constexpr std::array<const char*, 5> kMainKnobCaptions = {"TARGET LUFS", "DOWN", "UP", "WINDOW", "LIMITER"};
constexpr std::array<const char*, 5> kMainKnobUnits = {"LUFS", "ms", "ms", "ms", "dBFS"};
// Index of the WINDOW pair in both caption tables, the one dimmed in the integrated modes.
constexpr int kWindowKnob = 3;
constexpr int kDimmedAlpha = 107;
constexpr float kHeaderHeight = 44.0f;

}  // namespace

OrvelChrome::OrvelChrome(const IRECT& bounds, const MeterHistory* history, const IRECT& knobRow, float margin,
                         float knobWidth)
    : IControl(bounds), mMeterHistory(history), mKnobRow(knobRow), mMargin(margin), mKnobWidth(knobWidth) {
  SetIgnoreMouse(true);
}

OrvelChrome::Shown OrvelChrome::Current() const {
  const iplug::IEditorDelegate* delegate = GetDelegate();
  // Without a delegate the captions are never dimmed.
  return {mMeterHistory->mCompPanelOpen, delegate && IsIntegratedMode(delegate->GetParam(kParamMode))};
}

void OrvelChrome::Draw(IGraphics& g) {
  // Storing the snapshot first keeps mDrawn equal to what this draw shows.
  const Shown& shown = mDrawn.emplace(Current());
  const float L = mRECT.L, T = mRECT.T, W = mRECT.W(), H = mRECT.H();
  g.FillRect(kColorBackground, mRECT);
  g.FillRect(kColorPanel, IRECT(L, T, L + W, T + kHeaderHeight));
  g.FillRect(kColorAccent, IRECT(L, T + kHeaderHeight - 1.0f, L + W, T + kHeaderHeight));
  g.DrawText(IText(16.8f, kColorAccent, kFontBold, EAlign::Near), "ORVEL NORMALIZER",
             IRECT(L + 56.0f, T, L + 206.0f, T + kHeaderHeight));
  const std::string version = std::string("v") + kVersionText;
  g.DrawText(IText(9.6f, kColorTextDim, kFontRegular, EAlign::Near), version.c_str(),
             IRECT(L + 6.0f, T + H - 12.0f, L + 76.0f, T + H - 1.0f));
  const float rowT = mKnobRow.T, rowB = mKnobRow.B;
  g.FillRect(kColorSeparator, IRECT(L, rowT - 32.0f, L + W, rowT - 31.0f));

  // The background, header, version and separator are drawn in both states; only the captions and
  // units stop here.
  if (shown.panelOpen) return;  // the compressor panel has its own captions
  // With W 624, margin 14 and knob width 72, step = (624 - 28 - 72) / 6 ≈ 87.33.
  const float step = (W - 2.0f * mMargin - mKnobWidth) / 6.0f;
  for (int i = 0; i < static_cast<int>(kMainKnobCaptions.size()); ++i) {
    const bool dimmed = shown.integrated && i == kWindowKnob;
    const IColor caption = dimmed ? kColorText.WithAlpha(kDimmedAlpha) : kColorText;
    const IColor unit = dimmed ? kColorTextUnit.WithAlpha(kDimmedAlpha) : kColorTextUnit;
    // Continuing that example, the first caption gets round(87.33) + 14 + 36 = 137, the same as
    // ColumnCentre(1) in the layout, and the fifth gets round(436.67) + 50 = 487.
    const float cx = L + std::round(static_cast<float>(i + 1) * step) + mMargin + mKnobWidth / 2.0f;
    // Captions sit 23 to 10 units above the row's top and units 5 to 17 units below its bottom,
    // each 92 units wide.
    g.DrawText(IText(11.4f, caption, kFontBold), kMainKnobCaptions[static_cast<std::size_t>(i)],
               IRECT(cx - 46.0f, rowT - 23.0f, cx + 46.0f, rowT - 10.0f));
    g.DrawText(IText(10.8f, unit, kFontRegular), kMainKnobUnits[static_cast<std::size_t>(i)],
               IRECT(cx - 46.0f, rowB + 5.0f, cx + 46.0f, rowB + 17.0f));
  }
}

}  // namespace orvelui
