#pragma once
// The lettering around the small input-gain knob: "IN GAIN" above it and the input gain
// below it as a signed number of dB, green when boosting, red when cutting, dim near 0.
// Ignores the mouse. It has changed when the number or its colour has. User-interface
// thread; editor units.
#include <optional>
#include <string>

#include "IColor.h"
#include "IControl.h"

namespace orvelui {

class OrvelInGainLabel : public iplug::igraphics::IControl {
 public:
  // knobRect: the input-gain knob's rectangle; bounds holds it with 12 units more above
  // and below.
  OrvelInGainLabel(const iplug::igraphics::IRECT& bounds, const iplug::igraphics::IRECT& knobRect);

  void AddChangedAreas(std::vector<iplug::igraphics::IRECT>& areas) const override {
    if (mDrawn != Current()) areas.push_back(DrawingBounds());
  }
  void Draw(iplug::igraphics::IGraphics& g) override;

 private:
  struct Shown {
    bool drawn;  // the plug-in has the input-gain parameter
    std::string gain;
    iplug::igraphics::IColor color;
    bool operator==(const Shown&) const = default;
  };
  Shown Current() const;

  iplug::igraphics::IRECT mKnobRect;
  std::optional<Shown> mDrawn;
};

}  // namespace orvelui
