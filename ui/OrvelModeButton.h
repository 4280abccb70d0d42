#pragma once
// One of the eight measurement-mode buttons: all are bound to the mode parameter and each
// selects its own mode; the one whose mode is current is shown active (read from the
// parameter at each draw; it has changed when that has). A quick second press (a
// double-click) selects the mode again. User-interface thread.
#include <optional>
#include <string>

#include "IColor.h"
#include "IControl.h"

namespace orvelui {

class OrvelModeButton : public iplug::igraphics::IControl {
 public:
  OrvelModeButton(const iplug::igraphics::IRECT& bounds, int mode, const char* label,
                  const iplug::igraphics::IColor& color, const char* tooltip);

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void AddChangedAreas(std::vector<iplug::igraphics::IRECT>& areas) const override {
    if (mDrawnActive != Active()) areas.push_back(DrawingBounds());
  }
  void Draw(iplug::igraphics::IGraphics& g) override;

  int GetMode() const { return mMode; }

 private:
  // The parameter holds this button's mode.
  bool Active() const;

  std::string mLabel;
  int mMode;
  iplug::igraphics::IColor mColor;
  std::optional<bool> mDrawnActive;
};

}  // namespace orvelui
