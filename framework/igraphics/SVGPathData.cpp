#include "SVGPathData.h"

#include <cctype>

#include "SVGMarkup.h"

namespace iplug::igraphics::svg {
namespace {

// Reads n numbers into out; false when fewer are there.
bool Numbers(std::string_view& d, int n, float* out) {
  for (int i = 0; i < n; ++i) {
    const std::optional<float> value = Number(d);
    if (!value) return false;
    out[i] = *value;
  }
  return true;
}

// Whether a number follows (an implicit repetition of the last command).
bool NumberFollows(std::string_view d) { return Number(d).has_value(); }

}  // namespace

std::optional<std::vector<SVGCommand>> ParsePathData(std::string_view d) {
  std::vector<SVGCommand> path;
  float x = 0.0f, y = 0.0f;            // current point
  float startX = 0.0f, startY = 0.0f;  // start of the current subpath
  while (!AtEnd(d)) {
    while (IsSpace(d.front())) d.remove_prefix(1);
    const char letter = d.front();
    d.remove_prefix(1);
    const bool relative = std::islower(static_cast<unsigned char>(letter)) != 0;
    const char command = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (path.empty() && command != 'M') return std::nullopt;
    if (command == 'Z') {
      path.push_back({ESVGCommand::Close, {}});
      x = startX, y = startY;
      continue;
    }
    bool first = true;
    do {
      const float ox = relative ? x : 0.0f, oy = relative ? y : 0.0f;
      float v[6] = {};
      switch (command) {
        case 'M':
        case 'L':
          if (!Numbers(d, 2, v)) return std::nullopt;
          x = v[0] + ox, y = v[1] + oy;
          // Pairs after a move's first are lines.
          path.push_back({command == 'M' && first ? ESVGCommand::Move : ESVGCommand::Line, {x, y}});
          if (command == 'M' && first) startX = x, startY = y;
          break;
        case 'H':
          if (!Numbers(d, 1, v)) return std::nullopt;
          x = v[0] + ox;
          path.push_back({ESVGCommand::Line, {x, y}});
          break;
        case 'V':
          if (!Numbers(d, 1, v)) return std::nullopt;
          y = v[0] + oy;
          path.push_back({ESVGCommand::Line, {x, y}});
          break;
        case 'C':
          if (!Numbers(d, 6, v)) return std::nullopt;
          path.push_back({ESVGCommand::Cubic, {v[0] + ox, v[1] + oy, v[2] + ox, v[3] + oy, v[4] + ox, v[5] + oy}});
          x = v[4] + ox, y = v[5] + oy;
          break;
        case 'Q':
          if (!Numbers(d, 4, v)) return std::nullopt;
          path.push_back({ESVGCommand::Quad, {v[0] + ox, v[1] + oy, v[2] + ox, v[3] + oy}});
          x = v[2] + ox, y = v[3] + oy;
          break;
        default:
          return std::nullopt;
      }
      first = false;
    } while (NumberFollows(d));
  }
  return path;
}

}  // namespace iplug::igraphics::svg
