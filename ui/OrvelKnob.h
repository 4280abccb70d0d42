#pragma once
// The editor's rotary control: a 288-degree track with a value arc from the minimum, a
// pointer dot, an inner disc and, on knobs 50 units wide or more, the bound parameter's
// value. A vertical drag over GetDragBounds() sweeps the whole range; Ctrl+press resets the
// parameter to its default; a double-click opens the value prompt. An optional predicate
// greys the knob out without disabling it. Besides its value, it has changed when the
// parameter's text or the greying has. User-interface thread; editor units.
#include <functional>
#include <optional>
#include <string>

#include "IKnobControlBase.h"

namespace orvelui {

class OrvelKnob : public iplug::igraphics::IKnobControlBase {
 public:
  OrvelKnob(const iplug::igraphics::IRECT& bounds, int paramIdx, const char* tooltip = nullptr);

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void AddChangedAreas(std::vector<iplug::igraphics::IRECT>& areas) const override {
    if (mDrawn != Current()) areas.push_back(DrawingBounds());
  }
  void Draw(iplug::igraphics::IGraphics& g) override;
  // Centred on the knob: 2 units per step of the parameter, between 300 and 2000 units.
  iplug::igraphics::IRECT GetDragBounds() const override;

  // Asked at every draw: true draws the disabled look. The knob still reacts to input.
  std::function<bool()> mDisabledFunc;

 private:
  struct Shown {
    bool disabled;
    std::string text;  // the parameter's value; empty without one
    bool operator==(const Shown&) const = default;
  };
  Shown Current() const;
  void DrawValueText(iplug::igraphics::IGraphics& g, float cx, float cy, float r, const Shown& shown) const;

  std::optional<Shown> mDrawn;
};

}  // namespace orvelui
