#include "ImageCompare.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "FileIO.h"
#include "PngFile.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace orveltest {
namespace {

constexpr std::size_t kMaxPngBytes = 64 * 1024 * 1024;

}  // namespace

ImageDifference Compare(const iplug::RgbaImage& a, const iplug::RgbaImage& b) {
  ImageDifference d;
  d.sameSize = a.width == b.width && a.height == b.height && a.pixels.size() == b.pixels.size();
  if (!d.sameSize) return d;
  for (std::size_t p = 0; p < a.pixels.size(); p += 4) {
    int step = 0;
    for (std::size_t c = 0; c < 4; ++c) step = std::max(step, std::abs(a.pixels[p + c] - b.pixels[p + c]));
    if (step > 0) ++d.differingPixels;
    if (step > kMaxStep) ++d.pixelsBeyondMaxStep;
    d.largestStep = std::max(d.largestStep, step);
  }
  return d;
}

iplug::RgbaImage ReadPng(const std::filesystem::path& path) {
  iplug::RgbaImage image;
  std::string file;
  if (!iplug::ReadFileCapped(path, kMaxPngBytes, file)) return image;
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file.data()), static_cast<int>(file.size()),
                                        &w, &h, &channels, 4);
  if (!data) return image;
  image.width = w;
  image.height = h;
  image.pixels.assign(data, data + 4 * static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  stbi_image_free(data);
  return image;
}

namespace {

// Black where equal; each channel's difference, magnified, elsewhere (opaque).
iplug::RgbaImage DifferenceImage(const iplug::RgbaImage& a, const iplug::RgbaImage& b) {
  iplug::RgbaImage d = a;
  for (std::size_t p = 0; p < d.pixels.size(); p += 4) {
    for (std::size_t c = 0; c < 3; ++c)
      d.pixels[p + c] = static_cast<std::uint8_t>(std::min(255, 16 * std::abs(a.pixels[p + c] - b.pixels[p + c])));
    d.pixels[p + 3] = 255;
  }
  return d;
}

}  // namespace

std::string CheckGolden(const iplug::RgbaImage& image, const std::filesystem::path& goldenDir,
                        const std::string& name) {
  const std::filesystem::path golden = goldenDir / (name + ".png");
  const char* update = std::getenv("ORVEL_UPDATE_GOLDEN");
  if (update && std::strcmp(update, "1") == 0) {
    return iplug::WritePng(golden, image) ? "" : "cannot write " + golden.string();
  }
  const iplug::RgbaImage expected = ReadPng(golden);
  if (expected.Empty()) return "no golden image " + golden.string() + " (ORVEL_UPDATE_GOLDEN=1 makes it)";
  const ImageDifference d = Compare(image, expected);
  if (d.sameSize && d.largestStep <= kMaxStep && d.DifferingFraction(image) <= kMaxFraction) return "";

  const std::filesystem::path actual = std::filesystem::absolute(name + ".actual.png");
  iplug::WritePng(actual, image);
  std::ostringstream out;
  out << name << " differs from " << golden.string() << ": ";
  if (!d.sameSize) {
    out << "size " << image.width << "x" << image.height << " instead of " << expected.width << "x" << expected.height;
  } else {
    const std::filesystem::path diff = std::filesystem::absolute(name + ".diff.png");
    iplug::WritePng(diff, DifferenceImage(image, expected));
    out << d.differingPixels << " pixels (" << 100.0 * d.DifferingFraction(image) << " %) differ, by up to "
        << d.largestStep << " levels; see " << diff.string();
  }
  out << "; rendered: " << actual.string();
  return out.str();
}

}  // namespace orveltest
