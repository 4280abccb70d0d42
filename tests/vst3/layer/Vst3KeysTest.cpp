// Keys a host passes to the view, as the framework's key presses.
#include <gtest/gtest.h>

#include <string>

#include "Vst3Keys.h"

namespace vst3test {
namespace {

TEST(Vst3Keys, EditingKeysByCodeOtherKeysByTheirCharacter) {
  using namespace iplug::igraphics;
  const struct {
    char16_t key;
    int keyCode, modifiers;
    const char* utf8;
    int vk;
    bool s, c, a;
  } table[] = {
      {u'7', 0, 0, "7", kVKNone, false, false, false},
      {u'A', 0, 1, "A", kVKNone, true, false, false},
      {u'\u00e9', 0, 0, "\xc3\xa9", kVKNone, false, false, false},
      {u'\u20ac', 0, 0, "\xe2\x82\xac", kVKNone, false, false, false},
      {0, 7, 0, " ", kVKNone, false, false, false},           // space
      {8, 1, 0, "", kVKBack, false, false, false},            // backspace, whatever its character
      {0, 4, 0, "", kVKReturn, false, false, false},          // return
      {0, 19, 0, "", kVKReturn, false, false, false},         // enter
      {27, 6, 0, "", kVKEscape, false, false, false},
      {0, 9, 0, "", kVKEnd, false, false, false},
      {0, 10, 0, "", kVKHome, false, false, false},
      {0, 11, 2, "", kVKLeft, false, false, true},
      {0, 13, 4, "", kVKRight, false, true, false},           // Ctrl is the command key
      {0, 22, 0, "", kVKDelete, false, false, false},
      {9, 2, 0, "", kVKNone, false, false, false},            // tab: not the framework's
      {0, 12, 0, "", kVKNone, false, false, false},           // up
      {u'\xd800', 0, 0, "", kVKNone, false, false, false},    // half a surrogate pair
      {0x7f, 0, 0, "", kVKNone, false, false, false},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.keyCode);
    SCOPED_TRACE(static_cast<int>(c.key));
    const IKeyPress key = iplug::KeyPressFromVst3(c.key, c.keyCode, c.modifiers);
    EXPECT_EQ(std::string(key.utf8), c.utf8);
    EXPECT_EQ(key.VK, c.vk);
    EXPECT_EQ(key.S, c.s);
    EXPECT_EQ(key.C, c.c);
    EXPECT_EQ(key.A, c.a);
  }
}

}  // namespace
}  // namespace vst3test
