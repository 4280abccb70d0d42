#pragma once
// The state that comes with an input event: mouse buttons and modifier keys (IMouseMod), and
// a key press (IKeyPress) with its virtual key code. The codes are the Windows virtual-key
// values, so both platforms share them. Plain value types; user-interface thread.
#include <cstring>

namespace iplug::igraphics {

struct IMouseMod {
  bool L = false;  // left button
  bool R = false;  // right button
  bool S = false;  // Shift
  bool C = false;  // Ctrl
  bool A = false;  // Alt

  constexpr IMouseMod() = default;
  constexpr IMouseMod(bool l, bool r = false, bool s = false, bool c = false, bool a = false)
      : L(l), R(r), S(s), C(c), A(a) {}
};

// The keys the framework itself handles (value prompt, popup menu); others pass through.
enum EVirtualKey : int {
  kVKNone = 0,
  kVKBack = 0x08,
  kVKReturn = 0x0D,
  kVKEscape = 0x1B,
  kVKEnd = 0x23,
  kVKHome = 0x24,
  kVKLeft = 0x25,
  kVKRight = 0x27,
  kVKDelete = 0x2E
};

struct IKeyPress {
  char utf8[5] = {};  // the character typed, UTF-8, at most 4 bytes; empty for none
  int VK = kVKNone;
  bool S = false, C = false, A = false;

  IKeyPress() = default;
  // A longer text is cut at 4 bytes; null means no character.
  IKeyPress(const char* str, int vk, bool s = false, bool c = false, bool a = false) : VK(vk), S(s), C(c), A(a) {
    if (!str) return;
    const std::size_t n = strnlen(str, sizeof(utf8) - 1);
    std::memcpy(utf8, str, n);
  }
};

}  // namespace iplug::igraphics
