#pragma once
// Pixels read back from a frame: 8-bit RGBA, rows from top to bottom. A plain value type;
// any thread.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace iplug {

struct RgbaImage {
  int width = 0, height = 0;         // pixels
  std::vector<std::uint8_t> pixels;  // width x height x 4 bytes: R, G, B, A

  bool Empty() const { return width <= 0 || height <= 0; }
  const std::uint8_t* At(int x, int y) const {
    return pixels.data() +
           4 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
  }
};

}  // namespace iplug
