#pragma once
// The "CZ | EN" language switch: a press on the left half asks for Czech, on the right
// half (the middle included) for English; a press on the current language does nothing.
// It shows the process-wide language, and has changed when that has. User-interface
// thread.
#include <functional>
#include <optional>

#include "IControl.h"
#include "UIText.h"

namespace orvelui {

class OrvelLangSwitch : public iplug::igraphics::IControl {
 public:
  OrvelLangSwitch(const iplug::igraphics::IRECT& bounds, std::function<void(ELang)> switchFunc);

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void AddChangedAreas(std::vector<iplug::igraphics::IRECT>& areas) const override {
    if (mDrawnLang != gLang.load()) areas.push_back(DrawingBounds());
  }
  void Draw(iplug::igraphics::IGraphics& g) override;

 private:
  std::function<void(ELang)> mSwitchFunc;
  std::optional<ELang> mDrawnLang;
};

}  // namespace orvelui
