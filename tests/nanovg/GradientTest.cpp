// Linear gradients of several stops, drawn: every pixel has the colour the stops give at
// its centre, and the strip image holds exactly the stops' colours where they sit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GradientStrip.h"
#include "OffscreenUI.h"

namespace {

using iplug::igraphics::IColor;
using iplug::igraphics::IColorStop;
using iplug::igraphics::IControl;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IPattern;
using iplug::igraphics::IRECT;

const IColor kRed(255, 255, 32, 32), kYellow(255, 255, 204, 0), kGreen(255, 80, 221, 80), kMomentary(255, 48, 200, 112);

// The meter's gradient: a hard top, then three blends.
IPattern MeterGradient(float x1, float y1, float x2, float y2) {
  return IPattern::CreateLinearGradient(
      x1, y1, x2, y2, {{kRed, 0.0f}, {kRed, 0.1f}, {kYellow, 0.2f}, {kGreen, 0.42f}, {kMomentary, 1.0f}});
}

// The colour at t by the plain rule: the first stop before, the last after, straight lines
// between neighbours (opaque stops only).
std::array<float, 3> Reference(const IPattern& p, float t) {
  const auto rgb = [](const IColor& c) {
    return std::array<float, 3>{static_cast<float>(c.R), static_cast<float>(c.G), static_cast<float>(c.B)};
  };
  if (t <= p.GetStop(0).mOffset) return rgb(p.GetStop(0).mColor);
  for (std::size_t k = 0; k + 1 < p.mNStops; ++k) {
    const IColorStop& a = p.GetStop(k);
    const IColorStop& b = p.GetStop(k + 1);
    if (t < a.mOffset || t > b.mOffset || b.mOffset == a.mOffset) continue;
    const float u = (t - a.mOffset) / (b.mOffset - a.mOffset);
    std::array<float, 3> c{};
    for (std::size_t i = 0; i < 3; ++i) c[i] = rgb(a.mColor)[i] + (rgb(b.mColor)[i] - rgb(a.mColor)[i]) * u;
    return c;
  }
  return rgb(p.GetStop(p.mNStops - 1).mColor);
}

class PatternFill : public IControl {
 public:
  PatternFill(const IRECT& r, const IPattern& pattern) : IControl(r), mPattern(pattern) {}
  void Draw(IGraphics& g) override {
    g.PathRoundRect(mRECT);
    g.PathFill(mPattern);
  }

 private:
  IPattern mPattern;
};

TEST(Gradient, EveryPixelHasTheColourOfTheStopsAtItsCentre) {
  struct Case {
    const char* name;
    IPattern pattern;
    float scale;
  };
  const Case cases[] = {
      {"meter: down the bar", MeterGradient(0, 20, 0, 180), 1.0f},
      {"meter at scale 2", MeterGradient(0, 20, 0, 180), 2.0f},
      {"across, reversed", MeterGradient(150, 0, 10, 0), 1.0f},
      {"diagonal, hard stop in the middle",
       IPattern::CreateLinearGradient(20, 10, 140, 170,
                                      {{kGreen, 0.0f}, {kYellow, 0.5f}, {kRed, 0.5f}, {kMomentary, 0.8f}}),
       1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    orveltest::OffscreenUI ui(160, 200, c.scale);
    ASSERT_TRUE(ui.Ready());
    ui.graphics->AttachControl(new PatternFill(IRECT(0, 0, 160, 200), c.pattern));
    const iplug::RgbaImage image = ui.Render();
    const IPattern& p = c.pattern;
    const float dx = p.mX2 - p.mX1, dy = p.mY2 - p.mY1, length2 = dx * dx + dy * dy;
    int worst = 0, checked = 0;
    for (int y = 1; y < image.height - 1; ++y) {
      for (int x = 1; x < image.width - 1; ++x) {
        const float ux = (static_cast<float>(x) + 0.5f) / c.scale, uy = (static_cast<float>(y) + 0.5f) / c.scale;
        const float t = ((ux - p.mX1) * dx + (uy - p.mY1) * dy) / length2;
        // A hard stop is a jump: the pixel it crosses is a blend.
        bool nearHardStop = false;
        for (std::size_t k = 0; k + 1 < p.mNStops; ++k)
          nearHardStop = nearHardStop || (p.GetStop(k).mOffset == p.GetStop(k + 1).mOffset &&
                                          std::abs(t - p.GetStop(k).mOffset) * std::sqrt(length2) * c.scale < 1.0f);
        if (nearHardStop) continue;
        const std::array<float, 3> expected = Reference(p, t);
        for (std::size_t i = 0; i < 3; ++i)
          worst = std::max(worst, static_cast<int>(std::lround(std::abs(image.At(x, y)[i] - expected[i]))));
        ++checked;
      }
    }
    EXPECT_GT(checked, 100 * 150);
    EXPECT_LE(worst, 2);
  }
}

TEST(Gradient, TheStripHoldsEachStopsColourPremultipliedWhereItSits) {
  const IPattern meter = MeterGradient(0, 0, 0, 1);
  const auto texels = iplug::igraphics::GradientStripTexels(meter);
  const auto at = [&](float t) {
    const auto i = static_cast<std::size_t>(std::lround(t * (iplug::igraphics::kGradientStripTexels - 1)));
    return std::vector<int>(texels.begin() + static_cast<std::ptrdiff_t>(4 * i),
                            texels.begin() + static_cast<std::ptrdiff_t>(4 * i + 4));
  };
  EXPECT_EQ(at(0.0f), (std::vector<int>{255, 32, 32, 255}));
  EXPECT_EQ(at(0.05f), (std::vector<int>{255, 32, 32, 255}));
  EXPECT_EQ(at(1.0f), (std::vector<int>{48, 200, 112, 255}));

  // Translucent stops blend premultiplied: half-way from clear red to opaque blue is a
  // half-transparent blue, with no dark fringe of red.
  const IPattern fade =
      IPattern::CreateLinearGradient(0, 0, 1, 0, {{IColor(0, 255, 0, 0), 0.0f}, {IColor(255, 0, 0, 255), 1.0f}});
  const auto strip = iplug::igraphics::GradientStripTexels(fade);
  const std::size_t mid = 4 * (iplug::igraphics::kGradientStripTexels / 2);
  EXPECT_EQ(strip[mid + 0], 0);
  EXPECT_NEAR(strip[mid + 2], 128, 1);
  EXPECT_NEAR(strip[mid + 3], 128, 1);
}

}  // namespace
