#pragma once
// Where every control of the editor sits, in editor units (624 x 496, y downwards). The
// positions that several controls share are derived from two rules: seven column centres
// spread over the width (the five main knobs on columns 1 to 5, the loudness-range
// badges on 0 and 6) and the compressor panel's five columns between the two badges.
#include "EditorConstants.h"
#include "IRECT.h"
#include "UITypes.h"

namespace orvelui::layout {

// Rounds halves away from zero, as roundf does, for the layout's non-negative values.
constexpr float RoundHalfAway(float v) { return static_cast<float>(static_cast<long>(v + 0.5f)); }

inline constexpr IRECT kEditorRect{0.0f, 0.0f, static_cast<float>(kEditorWidth), static_cast<float>(kEditorHeight)};

// --- Columns: x(k) = round(k x 524 / 6) + 50 for k = 0 to 6 ---
inline constexpr float kColumnStep = 524.0f / 6.0f;
constexpr float ColumnCentre(int k) { return RoundHalfAway(static_cast<float>(k) * kColumnStep) + 50.0f; }

// --- Main knob row: knob k = 1 to 5 on column k ---
inline constexpr float kKnobSize = 72.0f;
inline constexpr float kKnobRowTop = 384.0f;
inline constexpr float kKnobRowBottom = kKnobRowTop + kKnobSize;
inline constexpr float kKnobRowMargin = 14.0f;  // the chrome's rule for the caption centres
constexpr IRECT MainKnobRect(int k) {
  return IRECT(ColumnCentre(k) - kKnobSize / 2, kKnobRowTop, ColumnCentre(k) + kKnobSize / 2, kKnobRowBottom);
}
inline constexpr IRECT kKnobRow{MainKnobRect(1).L, kKnobRowTop, MainKnobRect(5).R, kKnobRowBottom};

// --- Loudness-range badges on columns 0 and 6: a circle and the caption above it ---
inline constexpr float kLraRadius = 32.0f;
constexpr IRECT LraCircleRect(int column) {
  return IRECT(ColumnCentre(column) - kLraRadius, 388.0f, ColumnCentre(column) + kLraRadius, 452.0f);
}
constexpr IRECT LraCaptionRect(int column) {
  return IRECT(ColumnCentre(column) - kLraRadius, 361.0f, ColumnCentre(column) + kLraRadius, 374.0f);
}
inline constexpr IRECT kLraInCircle = LraCircleRect(0);
inline constexpr IRECT kLraInCaption = LraCaptionRect(0);
inline constexpr IRECT kLraOutCircle = LraCircleRect(6);
inline constexpr IRECT kLraOutCaption = LraCaptionRect(6);
inline constexpr IRECT kLraInRect = kLraInCaption.Union(kLraInCircle);
inline constexpr IRECT kLraOutRect = kLraOutCaption.Union(kLraOutCircle);

// --- Compressor panel: between the two badges, five columns in its inner span ---
inline constexpr IRECT kCompPanelRect{kLraInCircle.R, 353.0f, kLraOutCircle.L, 496.0f};
inline constexpr float kCompInnerLeft = kCompPanelRect.L + 8.0f;
inline constexpr float kCompInnerWidth = kCompPanelRect.W() - 16.0f;
constexpr float CompColumnCentre(float column) {
  return RoundHalfAway(column * kCompInnerWidth / 5.0f) + kCompInnerLeft;
}
// Compressor knob i = 0 to 3 (threshold, ratio, attack, release).
constexpr IRECT CompKnobRect(int i) {
  const float cx = CompColumnCentre(static_cast<float>(i) + 0.5f);
  return IRECT(cx - kKnobSize / 2, kKnobRowTop, cx + kKnobSize / 2, kKnobRowBottom);
}
inline constexpr IRECT kGrBarRect{CompColumnCentre(4.5f) - 12.0f, 392.0f, CompColumnCentre(4.5f) + 12.0f, 448.0f};

// --- Meters, graph, value strip and target indicator ---
inline constexpr IRECT kInMeterRect{14.0f, 144.0f, 60.0f, 342.0f};
inline constexpr IRECT kOutMeterRect{564.0f, 144.0f, 610.0f, 342.0f};
inline constexpr IRECT kGraphRect{64.0f, 144.0f, 560.0f, 342.0f};
inline constexpr float kStripMargin = 14.0f;
inline constexpr float kStripCellWidth =
    static_cast<float>(static_cast<int>((static_cast<float>(kEditorWidth) - 2 * kStripMargin) / 6));
inline constexpr IRECT kValueStripRect{kStripMargin, 46.0f, kStripMargin + 6 * kStripCellWidth, 80.0f};
inline constexpr IRECT kTargetLedRect{kOutMeterRect.MW() - 29.0f, kOutMeterRect.T - 47.0f, kOutMeterRect.MW() + 29.0f,
                                      kOutMeterRect.T - 5.0f};

// --- Input gain: the small knob and its label (12 units more above and below) ---
inline constexpr IRECT kInGainKnobRect{17.0f, 90.0f, 57.0f, 130.0f};
inline constexpr IRECT kInGainLabelRect{kInGainKnobRect.L, kInGainKnobRect.T - 12.0f, kInGainKnobRect.R,
                                        kInGainKnobRect.B + 12.0f};

// --- Header ---
inline constexpr IRECT kLogoRect{10.0f, 3.0f, 50.0f, 43.0f};
inline constexpr IRECT kPresetButtonRect{214.0f, 12.0f, 306.0f, 32.0f};
inline constexpr IRECT kCompButtonRect{322.0f, 12.0f, 370.0f, 32.0f};
inline constexpr IRECT kChevronRect{372.0f, 12.0f, 390.0f, 32.0f};
inline constexpr IRECT kResetButtonRect{394.0f, 12.0f, 446.0f, 32.0f};
inline constexpr IRECT kNormalizeRect{452.0f, 11.0f, 588.0f, 33.0f};
inline constexpr IRECT kHelpButtonRect{592.0f, 12.0f, 614.0f, 32.0f};

// --- Mode buttons: j = 0 to 7, four columns of the window kinds, K row above C row ---
constexpr IRECT ModeButtonRect(int j) {
  const float left = 111.0f + 102.0f * static_cast<float>(j % 4);
  const float top = 88.0f + 26.0f * static_cast<float>(j / 4);
  return IRECT(left, top, left + 96.0f, top + 22.0f);
}

// --- Language switch and the overlays' panels ---
inline constexpr IRECT kLangSwitchRect{24.0f, 466.0f, 76.0f, 480.0f};
inline constexpr IRECT kAboutPanel{62.0f, 8.0f, 562.0f, 488.0f};
inline constexpr IRECT kHelpPanel{8.0f, 8.0f, 616.0f, 488.0f};

}  // namespace orvelui::layout
