#pragma once
// The on-target indicator above the OUT meter: how far the output loudness in the current
// mode's window lies from the target (the mode's reading plus the fader, or the output
// integrated estimate in the integrated modes). Green and "ON TARGET" within 0.5 LU, amber
// within 1.5 LU, red beyond, grey with "--" while the mode's own reading is at its floor.
// Read from the MeterHistory and the target and mode parameters at each draw; nothing is
// drawn when the plug-in has neither parameter. User-interface thread.
#include "IColor.h"
#include "IControl.h"
#include "UITypes.h"

class MeterHistory;

namespace orvelui {

class OrvelTargetLed final : public iplug::igraphics::IControl {
 public:
  // The history belongs to the plug-in, which outlives the control.
  OrvelTargetLed(const IRECT& bounds, const MeterHistory& history);

  void Draw(iplug::igraphics::IGraphics& g) override;

 private:
  const MeterHistory& mHistory;
};

enum class ETargetState { NoReading, OnTarget, Near, Off };

struct TargetReading {
  ETargetState state = ETargetState::NoReading;
  float deviation = 0.0f;  // LU, the output loudness less the target; 0 without a reading
};

// The reading for a target (LUFS) and a mode value (EMode, truncated).
TargetReading ReadTarget(const MeterHistory& history, double target, double mode);

iplug::igraphics::IColor TargetColor(ETargetState state);

}  // namespace orvelui
