#pragma once
// The lettering around the small input-gain knob: "IN GAIN" above it and the input gain
// below it as a signed number of dB, green when boosting, red when cutting, dim near 0.
// Ignores the mouse. User-interface thread; editor units.
#include "IControl.h"

namespace orvelui {

class OrvelInGainLabel : public iplug::igraphics::IControl {
 public:
  // knobRect: the input-gain knob's rectangle; bounds holds it with 12 units more above
  // and below.
  OrvelInGainLabel(const iplug::igraphics::IRECT& bounds, const iplug::igraphics::IRECT& knobRect);

  void Draw(iplug::igraphics::IGraphics& g) override;

 private:
  iplug::igraphics::IRECT mKnobRect;
};

}  // namespace orvelui
