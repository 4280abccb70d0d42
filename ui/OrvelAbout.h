#pragma once
// The about overlay, opened by a press on the header logo: the logo, the title, the
// version, what the product measures, its maker, its licence and the credits. Any press
// closes it. User-interface thread; editor units.
#include "ISVG.h"
#include "OrvelOverlay.h"

namespace orvelui {

class OrvelAbout : public OrvelOverlay {
 public:
  OrvelAbout(const iplug::igraphics::IRECT& bounds, const iplug::igraphics::IRECT& panel);

  void Draw(iplug::igraphics::IGraphics& g) override;

 private:
  // One centred line, nominalSize x 1.2 large, in the box from panel top + y to
  // panel top + y + nominalSize + 6; shrunk when wider than the panel allows.
  void DrawLine(iplug::igraphics::IGraphics& g, float y, float nominalSize, const iplug::igraphics::IColor& color,
                bool bold, const char* text) const;

  iplug::igraphics::ISVG mLogo;
};

}  // namespace orvelui
