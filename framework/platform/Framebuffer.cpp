#include "Framebuffer.h"

#include <GL/gl.h>

#include <algorithm>

namespace iplug {

RgbaImage ReadFramebuffer(int widthPx, int heightPx) {
  RgbaImage image;
  if (widthPx <= 0 || heightPx <= 0) return image;
  image.width = widthPx;
  image.height = heightPx;
  const std::size_t row = 4 * static_cast<std::size_t>(widthPx);
  image.pixels.resize(row * static_cast<std::size_t>(heightPx));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, widthPx, heightPx, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  for (std::size_t top = 0, bottom = static_cast<std::size_t>(heightPx) - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(image.pixels.begin() + static_cast<std::ptrdiff_t>(top * row),
                     image.pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                     image.pixels.begin() + static_cast<std::ptrdiff_t>(bottom * row));
  return image;
}

}  // namespace iplug
