#pragma once
// A check box with its label to the right, bound to an on/off parameter: any press flips
// it. User-interface thread.
#include <string>

#include "IControl.h"

namespace orvelui {

class OrvelTickToggle : public iplug::igraphics::IControl {
 public:
  OrvelTickToggle(const iplug::igraphics::IRECT& bounds, int paramIdx, const char* label, const char* tooltip);

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void Draw(iplug::igraphics::IGraphics& g) override;

 private:
  std::string mLabel;
};

}  // namespace orvelui
