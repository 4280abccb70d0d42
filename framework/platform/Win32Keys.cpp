#include "Win32Keys.h"

#include "Win32Api.h"

namespace iplug {

KeyModifiers HeldModifiers() {
  return {::GetKeyState(VK_SHIFT) < 0, ::GetKeyState(VK_CONTROL) < 0, ::GetKeyState(VK_MENU) < 0};
}

igraphics::IKeyPress KeyPressFromVirtualKey(unsigned virtualKey, const KeyModifiers& mod) {
  int vk = igraphics::kVKNone;
  switch (virtualKey) {
    case VK_BACK:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_DELETE:
      vk = static_cast<int>(virtualKey);
      break;
    default:
      break;
  }
  return igraphics::IKeyPress(nullptr, vk, mod.shift, mod.ctrl, mod.alt);
}

igraphics::IKeyPress KeyPressFromCharacter(char32_t character, const KeyModifiers& mod) {
  const bool control = character < 0x20 || character == 0x7F;
  return igraphics::IKeyPress::OfCodePoint(control ? 0 : character, igraphics::kVKNone, mod.shift, mod.ctrl,
                                           mod.alt);
}

char32_t CharacterReader::Read(std::uint16_t unit) {
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    mHighSurrogate = unit;
    return 0;
  }
  const std::uint16_t high = mHighSurrogate;
  mHighSurrogate = 0;
  if (unit >= 0xDC00 && unit <= 0xDFFF)
    return high ? 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (unit - 0xDC00) : 0;
  return unit;
}

}  // namespace iplug
