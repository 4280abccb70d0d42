#pragma once
// The compressor panel that takes the main knob row's place while it is open: its title,
// the compressor's ON/OFF state, the four compressor knobs' captions and units, and the
// gain-reduction bar (0 to 18 dB, filling downwards) with the reduction as a number.
// Ignores the mouse. It has changed when the ON/OFF state has, or around the bar when the
// bar or the number has. User-interface thread; editor units, gain reduction in dB.
#include <array>
#include <optional>
#include <string>

#include "IControl.h"

class MeterHistory;

namespace orvelui {

class OrvelCompPanel : public iplug::igraphics::IControl {
 public:
  // history: the plug-in's, which outlives the control; grBar: the bar's rectangle;
  // knobRects: the compressor knobs' rectangles (threshold, ratio, attack, release).
  OrvelCompPanel(const iplug::igraphics::IRECT& bounds, const MeterHistory* history,
                 const iplug::igraphics::IRECT& grBar, const std::array<iplug::igraphics::IRECT, 4>& knobRects);

  void AddChangedAreas(std::vector<iplug::igraphics::IRECT>& areas) const override;
  void Draw(iplug::igraphics::IGraphics& g) override;

  // The bar's fill height for a gain reduction: 0 for none (0 dB or above, or not a
  // number), the bar's full height from 18 dB of reduction on.
  static float GrFillHeight(float grDb, float barHeight);

 private:
  struct Shown {
    bool on;           // the compressor is on
    float fill;        // the bar's fill height
    std::string gr;    // the reduction as a number
    bool reducing;     // the number in the compressor's colour
    bool operator==(const Shown&) const = default;
  };
  Shown Current() const;
  // The bar with its caption and number.
  iplug::igraphics::IRECT GrArea() const;
  void DrawGrBar(iplug::igraphics::IGraphics& g, const Shown& shown) const;

  const MeterHistory* mMeterHistory;
  iplug::igraphics::IRECT mGrBar;
  std::array<iplug::igraphics::IRECT, 4> mKnobRects;
  std::optional<Shown> mDrawn;
};

}  // namespace orvelui
