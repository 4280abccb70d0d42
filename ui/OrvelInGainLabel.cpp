/*
 * Reads the input-gain parameter at each draw into a Shown value of text and colour. The last
 * value drawn is kept so AddChangedAreas can compare it with the current one. Without a delegate
 * or the parameter, nothing is drawn.
 */
#include "OrvelInGainLabel.h"

#include <cmath>
#include <string>

#include "EditorConstants.h"
#include "IEditorDelegate.h"
#include "IGraphics.h"
#include "NumberText.h"
#include "OrvelNormalizer.h"
#include "Palette.h"
#include "UITypes.h"

namespace orvelui {

OrvelInGainLabel::OrvelInGainLabel(const IRECT& bounds, const IRECT& knobRect) : IControl(bounds), mKnobRect(knobRect) {
  SetIgnoreMouse(true);
}

OrvelInGainLabel::Shown OrvelInGainLabel::Current() const {
  const iplug::IEditorDelegate* delegate = GetDelegate();
  const iplug::IParam* gain = delegate ? delegate->GetParam(kParamInputGain) : nullptr;
  if (!gain) return {false, {}, {}};
  const float v = static_cast<float>(gain->Value());
  // Below 0.05 dB in size the value counts as zero and is dim. Example: 2.5 becomes "+2.5 dB" in
  // the momentary colour. Negative values take their sign from the formatting.
  const IColor color = std::fabs(v) < 0.05f ? kColorTextDim : v > 0.0f ? kColorMomentary : kColorWarn;
  std::string text = v > 0.0f ? "+" : "";
  text += iplug::FormatFixedC(v, 1);
  text += " dB";
  return {true, std::move(text), color};
}

void OrvelInGainLabel::Draw(iplug::igraphics::IGraphics& g) {
  // The value is recorded before the early return, so a missing parameter also compares equal on
  // the next check and causes no repeated redraws.
  const Shown& shown = mDrawn.emplace(Current());
  if (!shown.drawn) return;
  const IRECT& k = mKnobRect;
  g.DrawText(IText(9.0f, kColorTextDim, kFontBold), "IN GAIN", IRECT(k.L - 8.0f, k.T - 10.0f, k.R + 8.0f, k.T - 1.0f));
  g.DrawText(IText(9.6f, shown.color, kFontBold), shown.gain.c_str(),
             IRECT(k.L - 8.0f, k.B + 1.0f, k.R + 8.0f, k.B + 11.0f));
}

}  // namespace orvelui
