#pragma once
// The window's fixed lettering, drawn first under every other control: background, header
// bar with its accent line and title, the version, the separator above the knob row and
// the five main knobs' captions and units (left out while the compressor panel is open;
// the WINDOW pair dimmed in the integrated modes). Ignores the mouse. It has changed when
// the panel or the dimming has. User-interface thread; editor units.
#include <optional>

#include "IControl.h"

class MeterHistory;

namespace orvelui {

class OrvelChrome : public iplug::igraphics::IControl {
 public:
  // history: the plug-in's, which outlives the control (only its panel flag is read);
  // knobRow: the main knob row; the caption centres follow from the margin and knob width.
  OrvelChrome(const iplug::igraphics::IRECT& bounds, const MeterHistory* history,
              const iplug::igraphics::IRECT& knobRow, float margin, float knobWidth);

  void AddChangedAreas(std::vector<iplug::igraphics::IRECT>& areas) const override {
    if (mDrawn != Current()) areas.push_back(DrawingBounds());
  }
  void Draw(iplug::igraphics::IGraphics& g) override;

 private:
  struct Shown {
    bool panelOpen;   // the compressor panel shows instead of the main knobs' captions
    bool integrated;  // an integrated mode: the WINDOW pair dimmed
    bool operator==(const Shown&) const = default;
  };
  Shown Current() const;

  const MeterHistory* mMeterHistory;
  iplug::igraphics::IRECT mKnobRow;
  float mMargin;
  float mKnobWidth;
  std::optional<Shown> mDrawn;
};

}  // namespace orvelui
