#pragma once
// A loudness-range badge in a bottom corner: the input's or the output's loudness range
// (EBU Tech 3342) in an amber ring under its caption, read from the MeterHistory at each
// draw. A press on either badge restarts both loudness-range measurements through the
// engine's reset request. It has changed when its number or the language has.
// User-interface thread.
#include <optional>

#include "IControl.h"
#include "UIText.h"
#include "UITypes.h"
#include "ValueText.h"

class MeterHistory;
class LoudnessEngine;

namespace orvelui {

class OrvelLraBadge final : public iplug::igraphics::IControl {
 public:
  // The control covers caption and circle. output: the output's range, else the input's.
  // The history and the engine belong to the plug-in, which outlives the control.
  OrvelLraBadge(const MeterHistory& history, LoudnessEngine& engine, bool output, const IRECT& caption,
                const IRECT& circle);

  // Any button: both ranges restart, and every control redraws.
  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void AddChangedAreas(std::vector<IRECT>& areas) const override {
    if (mDrawn != Current()) areas.push_back(DrawingBounds());
  }
  void Draw(iplug::igraphics::IGraphics& g) override;

 private:
  struct Shown {
    ELang lang;
    NumberText value;
    bool operator==(const Shown&) const = default;
  };
  Shown Current() const;

  const MeterHistory& mHistory;
  LoudnessEngine& mEngine;
  bool mOutput;
  IRECT mCaption, mCircle;
  std::optional<Shown> mDrawn;
};

}  // namespace orvelui
