#pragma once
// Golden images for the drawing tests: PNG files in a test's golden folder compared with a
// tolerance, rewritten on request (ORVEL_UPDATE_GOLDEN=1), and on a mismatch the rendered
// image and a difference image written next to the test for a look.
#include <filesystem>
#include <string>

#include "RgbaImage.h"

namespace orveltest {

constexpr int kMaxStep = 2;
constexpr double kMaxFraction = 0.001;

struct ImageDifference {
  bool sameSize = false;
  long differingPixels = 0;      // pixels with any channel different
  long pixelsBeyondMaxStep = 0;  // pixels with a channel more than kMaxStep levels apart
  int largestStep = 0;           // the largest difference of one channel, in levels
  double DifferingFraction(const iplug::RgbaImage& image) const { return Fraction(differingPixels, image); }
  double FractionBeyondMaxStep(const iplug::RgbaImage& image) const { return Fraction(pixelsBeyondMaxStep, image); }

 private:
  static double Fraction(long pixels, const iplug::RgbaImage& image) {
    return static_cast<double>(pixels) / (static_cast<double>(image.width) * image.height);
  }
};

ImageDifference Compare(const iplug::RgbaImage& a, const iplug::RgbaImage& b);

// The PNG file as RGBA; empty when it cannot be read.
iplug::RgbaImage ReadPng(const std::filesystem::path& path);

// Empty when image matches the golden image name in goldenDir (at most kMaxStep levels on at most
// kMaxFraction of the pixels), else what differs. With ORVEL_UPDATE_GOLDEN=1 in the
// environment the golden image is replaced instead.
std::string CheckGolden(const iplug::RgbaImage& image, const std::filesystem::path& goldenDir,
                        const std::string& name);

}  // namespace orveltest
