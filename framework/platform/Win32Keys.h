#pragma once
// Keys that reach the editor's window on Windows, as the framework's key presses: the
// editing keys from WM_KEYDOWN by their virtual-key codes (the framework's codes are
// Windows' own), typed characters from WM_CHAR, whose UTF-16 units the reader joins into
// code points. User-interface thread.
#include <cstdint>

#include "IMouseMod.h"

namespace iplug {

// The modifier keys held now (Shift, Ctrl, Alt).
struct KeyModifiers {
  bool shift = false, ctrl = false, alt = false;
};
KeyModifiers HeldModifiers();

// The editing key of a virtual-key code; a press of no key (kVKNone) for any other code.
igraphics::IKeyPress KeyPressFromVirtualKey(unsigned virtualKey, const KeyModifiers& mod);
// The key typing the character; a press of no key for a control character.
igraphics::IKeyPress KeyPressFromCharacter(char32_t character, const KeyModifiers& mod);

// Joins the UTF-16 units of WM_CHAR messages into characters.
class CharacterReader {
 public:
  // The character the unit completes; 0 for the first half of a surrogate pair, or a unit
  // that completes nothing.
  char32_t Read(std::uint16_t unit);

 private:
  std::uint16_t mHighSurrogate = 0;
};

}  // namespace iplug
