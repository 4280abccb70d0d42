// An opaque fill of the whole frame drawn before anything else (a window's background)
// gives the same pixels as any fill: whatever was drawn before it stays covered, a clip
// still holds, and what comes after it is drawn over it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "OffscreenUI.h"

namespace {

using iplug::igraphics::IColor;
using iplug::igraphics::IControl;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;

const IColor kGrey(255, 20, 20, 20), kRed(255, 255, 0, 0), kBlue(255, 0, 0, 255);

class Steps : public IControl {
 public:
  explicit Steps(std::function<void(IGraphics&)> steps) : IControl(IRECT(0, 0, 40, 30)), mSteps(std::move(steps)) {}
  void Draw(IGraphics& g) override { mSteps(g); }

 private:
  std::function<void(IGraphics&)> mSteps;
};

TEST(BackgroundFill, AFullFrameFillCoversWhatCameBeforeKeepsTheClipAndIsDrawnOver) {
  struct Probe {
    int x, y;
    IColor expected;
  };
  struct Case {
    const char* what;
    std::function<void(IGraphics&)> steps;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      {"background, then a shape over it",
       [](IGraphics& g) {
         g.FillRect(kGrey, IRECT(0, 0, 40, 30));
         g.FillRect(kBlue, IRECT(10, 10, 20, 20));
       },
       {{2, 2, kGrey}, {15, 15, kBlue}, {39, 29, kGrey}}},
      {"a shape, then the full fill covers it",
       [](IGraphics& g) {
         g.FillRect(kRed, IRECT(10, 10, 20, 20));
         g.FillRect(kGrey, IRECT(-5, -5, 45, 35));
       },
       {{15, 15, kGrey}, {2, 2, kGrey}}},
      {"a clipped full fill stays inside the clip",
       [](IGraphics& g) {
         g.PathClipRegion(IRECT(0, 0, 20, 30));
         g.FillRect(kGrey, IRECT(0, 0, 40, 30));
         g.PathClipRegion();
       },
       {{5, 5, kGrey}, {30, 5, IColor(255, 0, 0, 0)}}},
      {"a translucent full fill blends",
       [](IGraphics& g) { g.FillRect(kRed.WithAlpha(128), IRECT(0, 0, 40, 30)); },
       {{5, 5, IColor(255, 128, 0, 0)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    orveltest::OffscreenUI ui(40, 30, 1.0f);
    ASSERT_TRUE(ui.Ready());
    ui.graphics->AttachControl(new Steps(c.steps));
    const iplug::RgbaImage image = ui.Render();
    for (const Probe& p : c.probes) {
      const std::uint8_t* px = image.At(p.x, p.y);
      EXPECT_NEAR(px[0], p.expected.R, 1) << p.x << "," << p.y;
      EXPECT_NEAR(px[1], p.expected.G, 1) << p.x << "," << p.y;
      EXPECT_NEAR(px[2], p.expected.B, 1) << p.x << "," << p.y;
    }
  }
}

}  // namespace
