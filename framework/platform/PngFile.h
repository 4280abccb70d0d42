#pragma once
// Screenshots and test images as PNG files: 8-bit RGBA encoded by stb_image_write with its
// default compression and filters. Any thread.
#include <filesystem>
#include <string>

#include "RgbaImage.h"

namespace iplug {

// The image as the bytes of a PNG file; empty for an empty image or when encoding fails.
std::string EncodePng(const RgbaImage& image);

// Replaces the file with the image (a temporary file renamed over it). False, with the old
// file untouched, for an empty image or when encoding or writing fails.
bool WritePng(const std::filesystem::path& path, const RgbaImage& image);

}  // namespace iplug
