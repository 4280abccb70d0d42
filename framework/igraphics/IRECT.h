#pragma once
// A rectangle in editor units: left, top, right, bottom (x grows to the right, y downwards).
// An all-zero rectangle counts as empty. A plain value type; any thread.
#include <algorithm>

namespace iplug::igraphics {

struct IRECT {
  float L = 0.0f, T = 0.0f, R = 0.0f, B = 0.0f;

  constexpr IRECT() = default;
  constexpr IRECT(float l, float t, float r, float b) : L(l), T(t), R(r), B(b) {}

  constexpr float W() const { return R - L; }
  constexpr float H() const { return B - T; }
  constexpr float MW() const { return 0.5f * (L + R); }  // horizontal middle
  constexpr float MH() const { return 0.5f * (T + B); }  // vertical middle
  constexpr bool Empty() const { return L == 0.0f && T == 0.0f && R == 0.0f && B == 0.0f; }
  // Half-open: the left and top edges belong to the rectangle, the right and bottom do not.
  constexpr bool Contains(float x, float y) const { return x >= L && x < R && y >= T && y < B; }
  // Whether the two share an area (half-open: rectangles that only touch do not).
  constexpr bool Intersects(const IRECT& other) const {
    return L < other.R && other.L < R && T < other.B && other.T < B;
  }
  // Grown by amount on every side (shrunk when negative).
  constexpr IRECT GetPadded(float amount) const { return IRECT(L - amount, T - amount, R + amount, B + amount); }
  constexpr IRECT GetTranslated(float dx, float dy) const { return IRECT(L + dx, T + dy, R + dx, B + dy); }
  // The smallest rectangle holding both; an empty rectangle adds nothing.
  constexpr IRECT Union(const IRECT& other) const {
    if (Empty()) return other;
    if (other.Empty()) return *this;
    return IRECT(std::min(L, other.L), std::min(T, other.T), std::max(R, other.R), std::max(B, other.B));
  }
  constexpr bool operator==(const IRECT&) const = default;
};

}  // namespace iplug::igraphics
