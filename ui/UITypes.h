#pragma once
// The framework's drawing and input types, named in the editor's namespace.
#include "IColor.h"
#include "IControl.h"
#include "IGraphics.h"
#include "IKnobControlBase.h"
#include "IMouseMod.h"
#include "IPattern.h"
#include "IRECT.h"
#include "ISVG.h"
#include "IText.h"

namespace orvelui {

using iplug::igraphics::EAlign;
using iplug::igraphics::EDirection;
using iplug::igraphics::EVAlign;
using iplug::igraphics::IColor;
using iplug::igraphics::IControl;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IMouseMod;
using iplug::igraphics::IPattern;
using iplug::igraphics::IRECT;
using iplug::igraphics::ISVG;
using iplug::igraphics::IText;
using iplug::igraphics::kControlOverdraw;

}  // namespace orvelui
