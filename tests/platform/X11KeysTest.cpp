// X key symbols as the framework's key presses.
#include <gtest/gtest.h>

#include <string>

#include "X11Keys.h"

// Last: Xlib's macros reach nothing above.
#include <X11/X.h>
#include <X11/keysym.h>

namespace {

TEST(X11Keys, EditingKeysGetTheirCodesAndOtherKeysTheirCharacters) {
  using namespace iplug::igraphics;
  struct Case {
    unsigned long keysym;
    unsigned int state;
    int vk;
    std::string utf8;
    bool shift, ctrl, alt;
  };
  const Case cases[] = {
      {XK_Return, 0, kVKReturn, "", false, false, false},
      {XK_KP_Enter, 0, kVKReturn, "", false, false, false},
      {XK_Escape, 0, kVKEscape, "", false, false, false},
      {XK_BackSpace, 0, kVKBack, "", false, false, false},
      {XK_KP_Delete, 0, kVKDelete, "", false, false, false},
      {XK_Home, ShiftMask, kVKHome, "", true, false, false},
      {XK_KP_Left, 0, kVKLeft, "", false, false, false},
      {XK_Right, 0, kVKRight, "", false, false, false},
      {XK_End, 0, kVKEnd, "", false, false, false},
      {XK_minus, 0, kVKNone, "-", false, false, false},
      {XK_A, ShiftMask, kVKNone, "A", true, false, false},
      {XK_a, ControlMask | Mod1Mask, kVKNone, "a", false, true, true},
      {XK_KP_7, 0, kVKNone, "7", false, false, false},
      {XK_KP_Decimal, 0, kVKNone, ".", false, false, false},
      {XK_eacute, 0, kVKNone, "\xc3\xa9", false, false, false},
      {0x010020ac, 0, kVKNone, "\xe2\x82\xac", false, false, false},  // the euro sign as a Unicode keysym
      {XK_F5, 0, kVKNone, "", false, false, false},
      {XK_Shift_L, ShiftMask, kVKNone, "", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keysym);
    const IKeyPress key = iplug::KeyPressFromX(c.keysym, c.state);
    EXPECT_EQ(key.VK, c.vk);
    EXPECT_EQ(std::string(key.utf8), c.utf8);
    EXPECT_EQ(key.S, c.shift);
    EXPECT_EQ(key.C, c.ctrl);
    EXPECT_EQ(key.A, c.alt);
  }
}

}  // namespace
