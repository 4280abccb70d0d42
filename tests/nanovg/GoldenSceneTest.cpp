// The scene that uses every drawing operation, drawn off screen at scale 1 and 2 and
// compared with its golden images; and the same scene without a stencil buffer, which
// must not pass.
#include <gtest/gtest.h>

#include <string>

#include "GoldenScene.h"
#include "ImageCompare.h"
#include "OffscreenUI.h"

namespace {

using orveltest::OffscreenUI;

iplug::RgbaImage RenderScene(float scale, bool withStencil = true) {
  OffscreenUI ui(orveltest::kSceneWidth, orveltest::kSceneHeight, scale, withStencil);
  if (!ui.Ready()) return {};
  ui.graphics->AttachControl(new orveltest::SceneControl);
  return ui.Render();
}

TEST(GoldenScene, MatchesItsGoldenImageAtScale1And2) {
  for (const float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    const iplug::RgbaImage image = RenderScene(scale);
    ASSERT_FALSE(image.Empty());
    EXPECT_EQ(image.width, static_cast<int>(orveltest::kSceneWidth * scale));
    EXPECT_EQ(image.height, static_cast<int>(orveltest::kSceneHeight * scale));
    bool opaque = true;
    for (std::size_t p = 3; p < image.pixels.size(); p += 4) opaque = opaque && image.pixels[p] == 255;
    EXPECT_TRUE(opaque);  // a screenshot has no holes
    const std::string name = "scene_x" + std::to_string(static_cast<int>(scale));
    EXPECT_EQ(orveltest::CheckGolden(image, ORVEL_GOLDEN_DIR, name), "");
  }
}

TEST(GoldenScene, WithoutAStencilBufferTheSceneNoLongerMatches) {
  const iplug::RgbaImage broken = RenderScene(1.0f, false);
  ASSERT_FALSE(broken.Empty());
  const iplug::RgbaImage golden = orveltest::ReadPng(std::string(ORVEL_GOLDEN_DIR) + "/scene_x1.png");
  ASSERT_FALSE(golden.Empty());
  const orveltest::ImageDifference d = orveltest::Compare(broken, golden);
  ASSERT_TRUE(d.sameSize);
  EXPECT_GT(d.DifferingFraction(broken), 10 * orveltest::kMaxFraction);
  EXPECT_GT(d.largestStep, 100);
}

}  // namespace
