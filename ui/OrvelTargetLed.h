#pragma once
// The on-target indicator above the OUT meter: how far the output loudness in the current
// mode's window lies from the target (the mode's reading plus the fader, or the output
// integrated estimate in the integrated modes). Green and "ON TARGET" within 0.5 LU, amber
// within 1.5 LU, red beyond, grey with "--" while the mode's own reading is at its floor.
// Read from the MeterHistory and the target and mode parameters at each draw; nothing is
// drawn when the plug-in has neither parameter. It has changed when its state, its text or
// the language has. User-interface thread.
#include <optional>

#include "IColor.h"
#include "IControl.h"
#include "UIText.h"
#include "UITypes.h"
#include "ValueText.h"

class MeterHistory;

namespace orvelui {

enum class ETargetState { NoReading, OnTarget, Near, Off };

class OrvelTargetLed final : public iplug::igraphics::IControl {
 public:
  // The history belongs to the plug-in, which outlives the control.
  OrvelTargetLed(const IRECT& bounds, const MeterHistory& history);

  void AddChangedAreas(std::vector<IRECT>& areas) const override {
    if (mDrawn != Current()) areas.push_back(DrawingBounds());
  }
  void Draw(iplug::igraphics::IGraphics& g) override;

 private:
  struct Shown {
    bool drawn = false;  // the plug-in has the target and the mode parameters
    ELang lang = kLangCzech;
    ETargetState state = ETargetState::NoReading;
    NumberText text;
    bool operator==(const Shown&) const = default;
  };
  Shown Current() const;

  const MeterHistory& mHistory;
  std::optional<Shown> mDrawn;
};

struct TargetReading {
  ETargetState state = ETargetState::NoReading;
  float deviation = 0.0f;  // LU, the output loudness less the target; 0 without a reading
};

// The reading for a target (LUFS) and a mode value (EMode, truncated).
TargetReading ReadTarget(const MeterHistory& history, double target, double mode);

iplug::igraphics::IColor TargetColor(ETargetState state);

}  // namespace orvelui
