#include "ContourWindings.h"

#include <cstddef>

namespace iplug::igraphics {
namespace {

// Twice the signed area (shoelace); positive for what NanoVG calls counter-clockwise.
double SignedArea(const std::vector<ContourPoint>& polygon) {
  double sum = 0.0;
  for (std::size_t i = 0, n = polygon.size(); i < n; ++i) {
    const ContourPoint& a = polygon[i];
    const ContourPoint& b = polygon[(i + 1) % n];
    sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return sum;
}

// Crossing-number test: whether p lies inside the closed polygon.
bool Inside(const ContourPoint& p, const std::vector<ContourPoint>& polygon) {
  bool inside = false;
  for (std::size_t i = 0, n = polygon.size(), j = n - 1; i < n; j = i++) {
    const ContourPoint& a = polygon[i];
    const ContourPoint& b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace

std::vector<bool> SolidContours(std::span<const std::vector<ContourPoint>> contours, EFillRule rule) {
  const std::size_t n = contours.size();
  std::vector<bool> solid(n, true);
  if (n < 2) return solid;

  // contains[i * n + j]: contour j lies inside contour i (judged by j's first point).
  std::vector<bool> contains(n * n, false);
  std::vector<int> depth(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    if (contours[i].size() < 3) continue;
    for (std::size_t j = 0; j < n; ++j) {
      if (i == j || contours[j].empty() || !Inside(contours[j].front(), contours[i])) continue;
      contains[i * n + j] = true;
      ++depth[j];
    }
  }
  for (std::size_t j = 0; j < n; ++j) {
    if (rule == EFillRule::EvenOdd) {
      solid[j] = depth[j] % 2 == 0;
      continue;
    }
    std::size_t root = j;
    for (std::size_t i = 0; i < n; ++i)
      if (contains[i * n + j] && depth[i] < depth[root]) root = i;
    solid[j] = (SignedArea(contours[j]) >= 0.0) == (SignedArea(contours[root]) >= 0.0);
  }
  return solid;
}

}  // namespace iplug::igraphics
