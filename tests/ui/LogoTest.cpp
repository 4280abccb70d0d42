// The logo: the embedded document, its drawing fitted and clipped into a rectangle, and
// the header logo's press.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "EditorFixture.h"
#include "ISVG.h"
#include "LayoutGeometry.h"
#include "OrvelLogo.h"

namespace {

using iplug::igraphics::DrawCall;
using iplug::igraphics::EDrawOp;
using iplug::igraphics::IRECT;
using iplug::igraphics::ISVG;
using namespace orvelui;
using Logo = orveltest::EditorFixture;

// Checks the logo at three levels: the SVG document parsed from LogoSvg(), the draw calls
// DrawLogoFitted makes on the recording back end, and the header OrvelLogo in a full frame. The
// document test reads only on-curve path points (a Move's first point and a Cubic's end point) to
// recover each circle's centre, diameter and top. The fitted-drawing test expects exactly a clip,
// the SVG, then an empty clip, and no calls at all for an invalid image.
TEST_F(Logo, TheDocumentIsARingedMarkOnAViewBoxOf236By96) {
  const auto doc = iplug::igraphics::SVGDocument::Parse(LogoSvg(), "px", 72.0f);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->mViewBox, IRECT(222, 100, 458, 196));
  EXPECT_EQ(doc->mWidth, 236.0f);
  EXPECT_EQ(doc->mHeight, 96.0f);
  ASSERT_EQ(doc->mShapes.size(), 7u);
  // Six circles round the view box's centre, the dark disc first, the outermost ring
  // touching the left and right edges; the mark last, over them.
  const float radii[] = {52, 74, 52, 32, 96, 118};
  // Centre x 340 is the middle of 222..458, and a top at 148 minus the radius puts centre y at the
  // middle of 100..196. The 118 ring spans the full 236 width.
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const auto& path = doc->mShapes[i].mPath;
    float left = 1e9f, right = -1e9f, top = 1e9f;
    for (const auto& c : path)
      if (c.mKind == iplug::igraphics::ESVGCommand::Cubic || c.mKind == iplug::igraphics::ESVGCommand::Move) {
        // A Move's point sits at indices 0 and 1, and a Cubic's end point at 4 and 5, after its
        // two control points.
        const float x = c.mKind == iplug::igraphics::ESVGCommand::Move ? c.mPoints[0] : c.mPoints[4];
        const float y = c.mKind == iplug::igraphics::ESVGCommand::Move ? c.mPoints[1] : c.mPoints[5];
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
      }
    EXPECT_FLOAT_EQ((left + right) / 2, 340.0f);
    EXPECT_FLOAT_EQ(right - left, 2 * radii[i]);
    EXPECT_FLOAT_EQ(top, 148.0f - radii[i]);
    // Only the dark disc is filled; the five rings and the mark are stroked.
    EXPECT_EQ(doc->mShapes[i].mFill.has_value(), i == 0);
    EXPECT_EQ(doc->mShapes[i].mStroke.has_value(), i != 0);
  }
  EXPECT_TRUE(doc->mShapes[6].mStroke.has_value());
}

TEST_F(Logo, ItIsDrawnAsLargeAsFitsCentredAndClippedToTheFittedArea) {
  Open();
  const ISVG logo = LoadLogo(UI());
  ASSERT_TRUE(logo.IsValid());
  struct Case {
    IRECT bounds;
    IRECT fitted;
  };
  const float h40 = 96.0f * 40.0f / 236.0f;  // 16.27
  // A 40 by 40 box scales by 40/236, so the height is about 16.27, centred on y 23. A 472 by 96
  // box scales by 1, and the 236 width is centred (472 - 236) / 2 = 118 from the left.
  const Case cases[] = {
      {IRECT(10, 3, 50, 43), IRECT(10, 23 - h40 / 2, 50, 23 + h40 / 2)},  // taller: full width
      {IRECT(0, 0, 472, 96), IRECT(118, 0, 354, 96)},                      // wider: full height
  };
  for (const Case& c : cases) {
    backend->Clear();
    DrawLogoFitted(UI(), logo, c.bounds);
    const std::vector<DrawCall> calls = backend->Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].op, EDrawOp::Clip);
    EXPECT_NEAR(calls[0].rect.L, c.fitted.L, 1e-4);
    EXPECT_NEAR(calls[0].rect.T, c.fitted.T, 1e-4);
    EXPECT_NEAR(calls[0].rect.R, c.fitted.R, 1e-4);
    EXPECT_NEAR(calls[0].rect.B, c.fitted.B, 1e-4);
    EXPECT_EQ(calls[1].op, EDrawOp::SVG);
    // The image is placed at the clip's top-left corner.
    EXPECT_EQ(calls[1].rect.L, calls[0].rect.L);
    EXPECT_EQ(calls[1].rect.T, calls[0].rect.T);
    EXPECT_EQ(calls[2].op, EDrawOp::Clip);
    // The trailing empty clip ends the clipping, so later drawing is not confined to the logo
    // area.
    EXPECT_TRUE(calls[2].rect.Empty());
  }
  backend->Clear();
  // An invalid ISVG draws nothing at all, not even the clip.
  DrawLogoFitted(UI(), ISVG(), IRECT(0, 0, 100, 100));
  EXPECT_TRUE(backend->Calls().empty());
}

TEST_F(Logo, TheHeaderLogoDrawsTheSharedImageAndAPressOfAnyButtonOpensTheAbout) {
  Open();
  const std::vector<DrawCall> svg = Only(Frame(), EDrawOp::SVG);
  ASSERT_EQ(svg.size(), 1u);  // the about overlay is hidden
  // The header draws at 40/236: its 40-unit width over the document's 236.
  EXPECT_NEAR(svg[0].scale, 40.0f / 236.0f, 1e-6);
  // The press uses the right button (the second IMouseMod flag). The opened About overlay then
  // adds a second SVG draw of the logo.
  Click(layout::kLogoRect.MW(), layout::kLogoRect.MH(), iplug::igraphics::IMouseMod(false, true));
  EXPECT_FALSE(Tagged(kTagAbout)->IsHidden());
  EXPECT_EQ(Only(Frame(), EDrawOp::SVG).size(), 2u);
}

}  // namespace
