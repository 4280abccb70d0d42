#pragma once
// Keys of the X server as the framework's key presses: the editing keys by virtual-key code
// (IMouseMod.h), other keys by the character they type. Any thread.
#include "IMouseMod.h"

namespace iplug {

// keysym: as XLookupString gives it for the event (Shift applied); state: the event's
// modifier mask. A key that types nothing and is no editing key gives neither code nor
// character.
igraphics::IKeyPress KeyPressFromX(unsigned long keysym, unsigned int state);

}  // namespace iplug
