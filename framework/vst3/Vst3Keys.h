#pragma once
// Keys that a VST3 host passes to the view (IPlugView::onKeyDown) as the framework's key
// presses: the editing keys by virtual-key code, other keys by the character they type.
// The host's codes are the VST3 virtual key codes and key modifiers. Any thread.
#include "IMouseMod.h"

namespace iplug {

// key: the UTF-16 character typed (0 for none); keyCode: the VST3 virtual key code (0 for
// none); modifiers: the VST3 modifier flags. A key that types nothing and is no editing key
// gives neither code nor character.
igraphics::IKeyPress KeyPressFromVst3(char16_t key, int keyCode, int modifiers);

}  // namespace iplug
