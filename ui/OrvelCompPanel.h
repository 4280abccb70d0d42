#pragma once
// The compressor panel that takes the main knob row's place while it is open: its title,
// the compressor's ON/OFF state, the four compressor knobs' captions and units, and the
// gain-reduction bar (0 to 18 dB, filling downwards) with the reduction as a number.
// Ignores the mouse. User-interface thread; editor units, gain reduction in dB.
#include <array>

#include "IControl.h"

class MeterHistory;

namespace orvelui {

class OrvelCompPanel : public iplug::igraphics::IControl {
 public:
  // history: the plug-in's, which outlives the control; grBar: the bar's rectangle;
  // knobRects: the compressor knobs' rectangles (threshold, ratio, attack, release).
  OrvelCompPanel(const iplug::igraphics::IRECT& bounds, const MeterHistory* history,
                 const iplug::igraphics::IRECT& grBar, const std::array<iplug::igraphics::IRECT, 4>& knobRects);

  void Draw(iplug::igraphics::IGraphics& g) override;

  // The bar's fill height for a gain reduction: 0 for none (0 dB or above, or not a
  // number), the bar's full height from 18 dB of reduction on.
  static float GrFillHeight(float grDb, float barHeight);

 private:
  void DrawGrBar(iplug::igraphics::IGraphics& g) const;

  const MeterHistory* mMeterHistory;
  iplug::igraphics::IRECT mGrBar;
  std::array<iplug::igraphics::IRECT, 4> mKnobRects;
};

}  // namespace orvelui
