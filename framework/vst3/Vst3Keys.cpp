#include "Vst3Keys.h"

namespace iplug {

namespace {

// The VST3 virtual key codes (VirtualKeyCodes) of the keys the framework uses.
enum EVst3Key : int {
  kVst3Back = 1,
  kVst3Return = 4,
  kVst3Escape = 6,
  kVst3Space = 7,
  kVst3End = 9,
  kVst3Home = 10,
  kVst3Left = 11,
  kVst3Right = 13,
  kVst3Enter = 19,
  kVst3Delete = 22
};

// The VST3 key modifiers (KeyModifier): the command key is Ctrl outside macOS.
enum EVst3Modifier : int { kVst3Shift = 1 << 0, kVst3Alt = 1 << 1, kVst3Command = 1 << 2 };

int VirtualKey(int keyCode) {
  switch (keyCode) {
    case kVst3Back: return igraphics::kVKBack;
    case kVst3Return:
    case kVst3Enter: return igraphics::kVKReturn;
    case kVst3Escape: return igraphics::kVKEscape;
    case kVst3End: return igraphics::kVKEnd;
    case kVst3Home: return igraphics::kVKHome;
    case kVst3Left: return igraphics::kVKLeft;
    case kVst3Right: return igraphics::kVKRight;
    case kVst3Delete: return igraphics::kVKDelete;
    default: return igraphics::kVKNone;
  }
}

}  // namespace

igraphics::IKeyPress KeyPressFromVst3(char16_t key, int keyCode, int modifiers) {
  const int vk = VirtualKey(keyCode);
  char32_t typed = 0;
  if (keyCode == kVst3Space) {
    typed = U' ';
  } else if (vk == igraphics::kVKNone && key >= 0x20 && key != 0x7F) {
    typed = key;
  }
  return igraphics::IKeyPress::OfCodePoint(typed, vk, (modifiers & kVst3Shift) != 0, (modifiers & kVst3Command) != 0,
                                           (modifiers & kVst3Alt) != 0);
}

}  // namespace iplug
