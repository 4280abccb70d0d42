#include "X11Keys.h"

#include <X11/X.h>
#include <X11/keysym.h>

#include <cstdint>

namespace iplug {
namespace {

using igraphics::IKeyPress;

int VirtualKey(unsigned long keysym) {
  switch (keysym) {
    case XK_BackSpace:
      return igraphics::kVKBack;
    case XK_Return:
    case XK_KP_Enter:
      return igraphics::kVKReturn;
    case XK_Escape:
      return igraphics::kVKEscape;
    case XK_End:
    case XK_KP_End:
      return igraphics::kVKEnd;
    case XK_Home:
    case XK_KP_Home:
      return igraphics::kVKHome;
    case XK_Left:
    case XK_KP_Left:
      return igraphics::kVKLeft;
    case XK_Right:
    case XK_KP_Right:
      return igraphics::kVKRight;
    case XK_Delete:
    case XK_KP_Delete:
      return igraphics::kVKDelete;
    default:
      return igraphics::kVKNone;
  }
}

// The Unicode character the key types; 0 for none.
std::uint32_t CodePoint(unsigned long keysym) {
  if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff))
    return static_cast<std::uint32_t>(keysym);
  if (keysym >= 0x01000100 && keysym <= 0x0110ffff) return static_cast<std::uint32_t>(keysym - 0x01000000);
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<std::uint32_t>('0' + (keysym - XK_KP_0));
  switch (keysym) {
    case XK_KP_Decimal:
      return '.';
    case XK_KP_Subtract:
      return '-';
    case XK_KP_Add:
      return '+';
    case XK_KP_Multiply:
      return '*';
    case XK_KP_Divide:
      return '/';
    default:
      return 0;
  }
}

}  // namespace

IKeyPress KeyPressFromX(unsigned long keysym, unsigned int state) {
  const int vk = VirtualKey(keysym);
  return IKeyPress::OfCodePoint(vk == igraphics::kVKNone ? CodePoint(keysym) : 0, vk, (state & ShiftMask) != 0,
                                (state & ControlMask) != 0, (state & Mod1Mask) != 0);
}

}  // namespace iplug
