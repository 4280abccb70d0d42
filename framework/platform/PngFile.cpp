#include "PngFile.h"

#include <cstdlib>
#include <memory>

#include "FileIO.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace iplug {

std::string EncodePng(const RgbaImage& image) {
  if (image.Empty() ||
      image.pixels.size() != 4 * static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
    return {};
  int size = 0;
  const std::unique_ptr<unsigned char, decltype(&std::free)> png(
      stbi_write_png_to_mem(image.pixels.data(), 4 * image.width, image.width, image.height, 4, &size), &std::free);
  if (!png || size <= 0) return {};
  return std::string(reinterpret_cast<const char*>(png.get()), static_cast<std::size_t>(size));
}

bool WritePng(const std::filesystem::path& path, const RgbaImage& image) {
  const std::string png = EncodePng(image);
  return !png.empty() && WriteFileAtomically(path, png);
}

}  // namespace iplug
