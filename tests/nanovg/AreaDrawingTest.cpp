// Drawing an area of a frame gives every pixel of that area as the whole frame gives it, and
// leaves every pixel outside the area as it was: the scene that uses every drawing
// operation, drawn area by area over a blank frame (rectangles of many sizes and places,
// some inside its filled shapes, where a fill clears the area instead of drawing it) at
// three scales.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "GoldenScene.h"
#include "OffscreenUI.h"

// Last: on Windows it brings windows.h, whose DrawText macro must rename nothing of ours.
#include <GL/gl.h>

namespace {

using iplug::igraphics::IRECT;

// Reports one area of the frame as changed while it is set.
class ChangedPart final : public iplug::igraphics::IControl {
 public:
  ChangedPart() : IControl(IRECT()) { SetIgnoreMouse(true); }
  void AddChangedAreas(std::vector<IRECT>& areas) const override {
    if (area) areas.push_back(*area);
  }
  void Draw(iplug::igraphics::IGraphics&) override {}

  std::optional<IRECT> area;
};

std::vector<IRECT> Areas() {
  std::vector<IRECT> areas;
  for (float x = 0.0f; x < orveltest::kSceneWidth; x += 37.0f)
    for (float y = 0.0f; y < orveltest::kSceneHeight; y += 29.0f) areas.emplace_back(x, y, x + 53.0f, y + 41.0f);
  // Inside the meter's and the graph's rounded wells and at their rounded corners, inside
  // the header bar, along a line, a sliver, and the whole scene.
  for (const IRECT& r : {IRECT(90, 47, 122, 170), IRECT(165, 33, 317, 110), IRECT(132, 30, 160, 60),
                         IRECT(86, 180, 110, 200), IRECT(150, 2, 390, 22), IRECT(0, 23, 400, 26),
                         IRECT(200.5f, 100.25f, 201.5f, 180.75f), IRECT(0, 0, 400, 260)})
    areas.push_back(r);
  // Closer and closer to the graph well's rounding.
  for (const float d : {1.0f, 1.5f, 2.0f, 2.5f, 3.0f}) areas.emplace_back(320 - d - 20, 30 + d, 320 - d, 30 + d + 20);
  return areas;
}

constexpr std::uint8_t kBlank[4] = {255, 0, 255, 255};

TEST(AreaDrawing, AnAreaShowsWhatTheWholeFrameShowsThereAndNothingElseChanges) {
  for (const float scale : {1.0f, 1.5f, 2.0f}) {
    SCOPED_TRACE(scale);
    orveltest::OffscreenUI ui(orveltest::kSceneWidth, orveltest::kSceneHeight, scale);
    ASSERT_TRUE(ui.Ready());
    ui.graphics->AttachControl(new orveltest::SceneControl);
    auto* part = static_cast<ChangedPart*>(ui.graphics->AttachControl(new ChangedPart));
    const iplug::RgbaImage whole = ui.Render();
    ASSERT_FALSE(whole.Empty());

    for (const IRECT& area : Areas()) {
      SCOPED_TRACE(testing::Message() << "area " << area.L << " " << area.T << " " << area.R << " " << area.B);
      glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
      part->area = area;
      const iplug::RgbaImage drawn = ui.Update();
      part->area.reset();
      ASSERT_EQ(drawn.pixels.size(), whole.pixels.size());
      // The area in whole pixels, grown to them.
      const int x0 = static_cast<int>(std::floor(area.L * scale)), y0 = static_cast<int>(std::floor(area.T * scale));
      const int x1 = std::min(static_cast<int>(std::ceil(area.R * scale)), whole.width);
      const int y1 = std::min(static_cast<int>(std::ceil(area.B * scale)), whole.height);
      long wrong = 0;
      for (int y = 0; y < whole.height; ++y) {
        for (int x = 0; x < whole.width; ++x) {
          const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
          const std::uint8_t* expected = inside ? whole.At(x, y) : kBlank;
          if (!std::equal(expected, expected + 4, drawn.At(x, y))) ++wrong;
        }
      }
      EXPECT_EQ(wrong, 0);
    }
  }
}

}  // namespace
