#pragma once
// A colour of the user-interface context: alpha, red, green, blue, each 0..255, alpha
// first. A plain value type; any thread.
#include <algorithm>
#include <cstdint>

namespace iplug::igraphics {

struct IColor {
  std::int32_t A = 255, R = 0, G = 0, B = 0;

  constexpr IColor() = default;
  constexpr IColor(int a, int r, int g, int b) : A(a), R(r), G(g), B(b) {}

  // The same colour with the alpha replaced.
  constexpr IColor WithAlpha(int alpha) const { return IColor(alpha, R, G, B); }
  // The same colour with the alpha multiplied by opacity (0..1), rounded.
  IColor WithOpacity(float opacity) const {
    const float o = std::clamp(opacity, 0.0f, 1.0f);
    return IColor(static_cast<int>(static_cast<float>(A) * o + 0.5f), R, G, B);
  }
  constexpr bool operator==(const IColor&) const = default;
};

}  // namespace iplug::igraphics
