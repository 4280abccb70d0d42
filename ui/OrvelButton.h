#pragma once
// A rounded push button with a label. The toggle form flips an on/off parameter on every
// press and shows it; the action form calls its function on every press and is never
// shown active. Any mouse button presses it. User-interface thread.
#include <functional>
#include <string>

#include "IColor.h"
#include "IControl.h"

namespace orvelui {

class OrvelButton : public iplug::igraphics::IControl {
 public:
  using ClickFunc = std::function<void(OrvelButton* pButton)>;

  // Toggle form, bound to the parameter.
  OrvelButton(const iplug::igraphics::IRECT& bounds, int paramIdx, const char* label,
              const iplug::igraphics::IColor& color);
  // Action form: clickFunc (may be empty) runs on every press.
  OrvelButton(const iplug::igraphics::IRECT& bounds, const char* label, const iplug::igraphics::IColor& color,
              ClickFunc clickFunc);

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void Draw(iplug::igraphics::IGraphics& g) override;

  bool IsToggle() const { return mIsToggle; }

 private:
  std::string mLabel;
  iplug::igraphics::IColor mColor;
  ClickFunc mClickFunc;
  bool mIsToggle;
};

// The press of an on/off control: off when its value is above 0.5, else on, sent as an edit.
void ToggleValue(iplug::igraphics::IControl& control);

}  // namespace orvelui
