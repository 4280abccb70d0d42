#pragma once
// The product's logo: the embedded SVG document, its drawing fitted into a rectangle, and
// the header control that shows it and opens the about overlay on a press.
// User-interface thread; editor units.
#include <functional>
#include <string_view>

#include "IControl.h"
#include "ISVG.h"

namespace orvelui {

// The logo's SVG text (a view box of 236 x 96), embedded at build time.
std::string_view LogoSvg();

// The context's parsed logo, parsed on the first call of each context; an empty handle
// when it cannot be parsed (a later call tries again).
iplug::igraphics::ISVG LoadLogo(iplug::igraphics::IGraphics& g);

// The logo as large as fits in bounds, centred, and nothing of it outside that area.
// Nothing for an empty handle.
void DrawLogoFitted(iplug::igraphics::IGraphics& g, const iplug::igraphics::ISVG& logo,
                    const iplug::igraphics::IRECT& bounds);

class OrvelLogo : public iplug::igraphics::IControl {
 public:
  // action (may be empty) runs on a press of any button.
  OrvelLogo(const iplug::igraphics::IRECT& bounds, std::function<void()> action);

  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void Draw(iplug::igraphics::IGraphics& g) override;

 private:
  iplug::igraphics::ISVG mLogo;
  std::function<void()> mAction;
};

}  // namespace orvelui
