/*
 * Draws the compressor panel and keeps a snapshot of what it drew so that redraws can be limited.
 * Current takes the on state from the compressor parameter and the gain reduction from the meter
 * history, and turns the reduction into the bar's fill height, a one-decimal string and a colour
 * flag. AddChangedAreas compares that snapshot with mDrawn: a change of on state repaints the
 * whole control, and any other change repaints only the area around the bar. Draw stores the
 * snapshot before painting, and DrawGrBar paints from it, so what is drawn matches what was
 * compared.
 */
#include "OrvelCompPanel.h"

#include <algorithm>
#include <string>

#include "EditorConstants.h"
#include "IEditorDelegate.h"
#include "IGraphics.h"
#include "MeterHistory.h"
#include "NumberText.h"
#include "OrvelNormalizer.h"
#include "Palette.h"
#include "UITypes.h"

namespace orvelui {
namespace {

constexpr std::array<const char*, 4> kCompKnobCaptions = {"THRESHOLD", "RATIO", "ATTACK", "RELEASE"};
constexpr std::array<const char*, 4> kCompKnobUnits = {"dB", ":1", "ms", "ms"};
constexpr float kFullScaleDb = 18.0f;
constexpr float kVisibleGrDb = -0.3f;  // less reduction than this reads dim
constexpr float kBarCorner = 2.0f;
constexpr IColor kBarWell{255, 14, 14, 14};

}  // namespace

OrvelCompPanel::OrvelCompPanel(const IRECT& bounds, const MeterHistory* history, const IRECT& grBar,
                               const std::array<IRECT, 4>& knobRects)
    : IControl(bounds), mMeterHistory(history), mGrBar(grBar), mKnobRects(knobRects) {
  SetIgnoreMouse(true);
}

float OrvelCompPanel::GrFillHeight(float grDb, float barHeight) {
  // A NaN fails grDb < 0 and becomes 0; the max caps the reduction at 18 dB. Example: -9 dB on a
  // 56-unit bar gives 9 / 18 x 56 = 28.
  const float v = std::max(grDb < 0.0f ? grDb : 0.0f, -kFullScaleDb);
  return -v / kFullScaleDb * barHeight;
}

OrvelCompPanel::Shown OrvelCompPanel::Current() const {
  const iplug::IEditorDelegate* delegate = GetDelegate();
  // Without a delegate or the parameter, the compressor reads as off.
  const iplug::IParam* compOn = delegate ? delegate->GetParam(kParamCompOn) : nullptr;
  const float gr = mMeterHistory->mCompGrDb;
  // The fill, the text and the colour flag all come from one load of the reduction, so they agree
  // with each other.
  return {compOn && compOn->Value() >= 0.5, GrFillHeight(gr, mGrBar.H()), iplug::FormatFixedC(gr, 1),
          gr < kVisibleGrDb};
}

IRECT OrvelCompPanel::GrArea() const {
  // The bar is widened by 8 on each side and by 11 above and below, which covers the GR caption
  // and the number that DrawGrBar places there.
  return IRECT(mGrBar.L - 8.0f, mGrBar.T - 11.0f, mGrBar.R + 8.0f, mGrBar.B + 11.0f);
}

void OrvelCompPanel::AddChangedAreas(std::vector<IRECT>& areas) const {
  const Shown now = Current();
  if (mDrawn == now) return;
  // With no earlier draw, or with a changed on state, the whole control is repainted, because the
  // ON/OFF text lies outside GrArea.
  areas.push_back(mDrawn && mDrawn->on == now.on ? GrArea() : DrawingBounds());
}

void OrvelCompPanel::Draw(IGraphics& g) {
  const Shown& shown = mDrawn.emplace(Current());
  const float L = mRECT.L, T = mRECT.T, R = mRECT.R;
  g.FillRect(kColorBackground, mRECT);
  g.DrawText(IText(11.4f, kColorComp.WithAlpha(230), kFontBold), "COMPRESSOR", IRECT(L, T + 3.0f, R, T + 16.0f));
  const bool on = shown.on;
  g.DrawText(IText(9.6f, on ? kColorMomentary : kColorTextDim, kFontRegular, EAlign::Far), on ? "ON" : "OFF",
             IRECT(R - 60.0f, T + 3.0f, R - 4.0f, T + 16.0f));
  for (std::size_t i = 0; i < mKnobRects.size(); ++i) {
    const IRECT& knob = mKnobRects[i];
    const float cx = knob.MW();
    g.DrawText(IText(10.8f, kColorText, kFontBold), kCompKnobCaptions[i],
               IRECT(cx - 46.0f, knob.T - 15.0f, cx + 46.0f, knob.T - 3.0f));
    g.DrawText(IText(10.2f, kColorTextUnit, kFontRegular), kCompKnobUnits[i],
               IRECT(cx - 46.0f, knob.B + 4.0f, cx + 46.0f, knob.B + 15.0f));
  }
  DrawGrBar(g, shown);
}

void OrvelCompPanel::DrawGrBar(IGraphics& g, const Shown& shown) const {
  const IRECT& bar = mGrBar;
  // The well and outline are drawn on every paint; the fill then sits 1 unit inside them and grows
  // down from the top.
  g.FillRoundRect(kBarWell, bar, kBarCorner);
  g.DrawRoundRect(kColorOutline, bar.GetPadded(-0.5f), kBarCorner, nullptr, 1.0f);
  const float fill = shown.fill;
  // Reductions under about 0.64 dB would give an inverted rectangle: nothing is drawn.
  if (fill - 2.0f > 0.0f)
    g.FillRoundRect(kColorComp, IRECT(bar.L + 1.0f, bar.T + 1.0f, bar.R - 1.0f, bar.T + fill - 1.0f), kBarCorner);
  g.DrawText(IText(8.4f, kColorTextDim, kFontBold), "GR", IRECT(bar.L - 3.0f, bar.T - 11.0f, bar.R + 3.0f, bar.T - 2.0f));
  // The number takes the compressor colour only below kVisibleGrDb; a reduction of -0.2 dB stays
  // dim.
  g.DrawText(IText(9.0f, shown.reducing ? kColorComp : kColorTextDim, kFontBold), shown.gr.c_str(),
             IRECT(bar.L - 8.0f, bar.B + 1.0f, bar.R + 8.0f, bar.B + 11.0f));
}

}  // namespace orvelui
