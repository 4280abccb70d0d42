#pragma once
// A level meter beside the graph (IN left, OUT right): the held peaks of the two channels
// as bars over -60 to +6 dBFS in a fixed gradient, a dB scale over the bars and the larger
// peak as a number, read from the MeterHistory at each draw; it has changed where a bar's
// height or the number has. User-interface thread.
#include <optional>

#include "IColor.h"
#include "IControl.h"
#include "UITypes.h"
#include "ValueText.h"

class MeterHistory;

namespace orvelui {

class OrvelVuMeter final : public iplug::igraphics::IControl {
 public:
  static constexpr float kLow = -60.0f, kHigh = 6.0f;  // dBFS at the bottom and top of a bar

  // output: the OUT meter, else the IN meter. The history belongs to the plug-in, which
  // outlives the control.
  OrvelVuMeter(const IRECT& bounds, const MeterHistory& history, bool output);

  void AddChangedAreas(std::vector<IRECT>& areas) const override;
  void Draw(iplug::igraphics::IGraphics& g) override;

  // The number under the bars for the larger peak (dBFS): "-inf" at or below -59 (and for
  // a peak that is not finite), else one decimal; dim near the bottom of the scale, red
  // above 0 dBFS, green otherwise.
  struct Readout {
    NumberText text;
    iplug::igraphics::IColor color;
    bool operator==(const Readout&) const = default;
  };
  static Readout PeakReadout(float peak);

 private:
  // What the meter shows: the lit fraction of each bar (0 to 1) and the number.
  struct Shown {
    float left, right;
    Readout readout;
    bool operator==(const Shown&) const = default;
  };
  Shown Current() const;
  // Where the bars are, with their scale; the left or the right bar; where the number is.
  IRECT BarArea() const;
  IRECT Bar(bool right) const;
  IRECT ReadoutBox() const;
  // Where a bar lit to the fraction before and then to after differs.
  static IRECT LitChange(const IRECT& bar, float before, float after);
  // One channel's bar: the well, the lit fraction of the gradient, the letter under it.
  static void DrawBar(iplug::igraphics::IGraphics& g, const IRECT& bar, const IRECT& area, float lit,
                      const char* letter);

  const MeterHistory& mHistory;
  bool mOutput;
  std::optional<Shown> mDrawn;
};

}  // namespace orvelui
