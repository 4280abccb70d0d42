#pragma once
// One of the eight measurement-mode buttons: all are bound to the mode parameter and each
// selects its own mode; the one whose mode is current is shown active. A quick second
// press (a double-click) selects the mode again. User-interface thread.
#include <string>

#include "IColor.h"
#include "IControl.h"

namespace orvelui {

class OrvelModeButton : public iplug::igraphics::IControl {
 public:
  OrvelModeButton(const iplug::igraphics::IRECT& bounds, int mode, const char* label,
                  const iplug::igraphics::IColor& color, const char* tooltip);

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void Draw(iplug::igraphics::IGraphics& g) override;

  int GetMode() const { return mMode; }

 private:
  std::string mLabel;
  int mMode;
  iplug::igraphics::IColor mColor;
};

}  // namespace orvelui
