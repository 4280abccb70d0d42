#pragma once
// The look the push buttons and the mode buttons share: a rounded rectangle with a centred
// label, tinted in the button's colour when active. User-interface thread; editor units.
#include <string>

#include "IColor.h"
#include "IGraphics.h"
#include "IRECT.h"

namespace orvelui {

void DrawButtonLook(iplug::igraphics::IGraphics& g, const iplug::igraphics::IRECT& bounds, const std::string& label,
                    const iplug::igraphics::IColor& color, bool active);

}  // namespace orvelui
