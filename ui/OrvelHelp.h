#pragma once
// The help overlay, opened by the "?" button: the help text of the current language in a
// panel, scrolled by the wheel (three lines a notch) with a scrollbar when it does not
// fit. A press inside the panel leaves it open, any other press closes it; every opening
// starts at the top. User-interface thread; editor units.
#include "OrvelOverlay.h"

namespace orvelui {

class OrvelHelp : public OrvelOverlay {
 public:
  static constexpr float kLinePitch = 21.0f;
  static constexpr float kWheelStep = 3.0f * kLinePitch;  // per notch
  static constexpr float kInnerInset = 12.0f;             // from the panel to the text
  static constexpr float kTextWidth = 570.0f;             // wider lines are shrunk to it

  OrvelHelp(const iplug::igraphics::IRECT& bounds, const iplug::igraphics::IRECT& panel);

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void OnMouseWheel(float x, float y, const iplug::igraphics::IMouseMod& mod, float d) override;
  void Draw(iplug::igraphics::IGraphics& g) override;
  void Show() override;

  // Units scrolled from the top, 0 to ScrollBound().
  float GetScroll() const { return mScroll; }
  // How far the current language's text can scroll: 0 when it fits.
  float ScrollBound() const;

 private:
  iplug::igraphics::IRECT Inner() const { return mPanel.GetPadded(-kInnerInset); }
  void DrawScrollbar(iplug::igraphics::IGraphics& g, float overflow) const;

  float mScroll = 0.0f;
};

}  // namespace orvelui
