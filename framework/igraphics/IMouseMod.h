#pragma once
// The state that comes with an input event: mouse buttons and modifier keys (IMouseMod), and
// a key press (IKeyPress) with its virtual key code. The codes are the Windows virtual-key
// values, so both platforms share them. Plain value types; user-interface thread.
#include <cstdint>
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

  // The key typing the Unicode character cp, in UTF-8; no character for 0, a surrogate or
  // anything beyond U+10FFFF.
  static IKeyPress OfCodePoint(std::uint32_t cp, int vk, bool s = false, bool c = false, bool a = false) {
    IKeyPress key(nullptr, vk, s, c, a);
    char* out = key.utf8;
    if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return key;
    if (cp < 0x80) {
      out[0] = static_cast<char>(cp);
    } else if (cp < 0x800) {
      out[0] = static_cast<char>(0xC0 | (cp >> 6));
      out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out[0] = static_cast<char>(0xE0 | (cp >> 12));
      out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out[0] = static_cast<char>(0xF0 | (cp >> 18));
      out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out[3] = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return key;
  }
};

}  // namespace iplug::igraphics
