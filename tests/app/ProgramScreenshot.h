#pragma once
// What a screenshot that the standalone program saved must show, on every platform: the
// editor at the scale, every pixel opaque, and the off-screen editor's pixels within a
// renderer's rounding.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "ImageCompare.h"
#include "OffscreenEditor.h"

namespace orveltest {

inline void ExpectTheEditorAt(const std::filesystem::path& shot, int scale) {
  const iplug::RgbaImage image = ReadPng(shot);
  ASSERT_EQ(image.width, 624 * scale);
  ASSERT_EQ(image.height, 496 * scale);
  std::unique_ptr<OrvelNormalizer> plug = CreatePluginInstance(iplug::InstanceInfo{});
  OffscreenEditor editor(*plug, static_cast<float>(scale));
  ASSERT_TRUE(editor.Ready());
  iplug::RgbaImage expected = editor.Render();
  for (std::size_t i = 3; i < expected.pixels.size(); i += 4) expected.pixels[i] = 255;
  const ImageDifference difference = Compare(image, expected);
  // The program's window has run its idle timer (the graph's fader mark is drawn); the two
  // renderers may round a level apart.
  EXPECT_LE(difference.FractionBeyondMaxStep(image), kMaxFraction)
      << "scale " << scale << ", largest step " << difference.largestStep;
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) ASSERT_EQ(image.pixels[i], 255);
}

}  // namespace orveltest
