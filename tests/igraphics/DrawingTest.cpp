#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UIFixture.h"

namespace {

using iplug::igraphics::DrawCall;
using iplug::igraphics::EAlign;
using iplug::igraphics::EDrawOp;
using iplug::igraphics::EVAlign;
using iplug::igraphics::IBlend;
using iplug::igraphics::IColor;
using iplug::igraphics::IControl;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;
using iplug::igraphics::ISVG;
using iplug::igraphics::IText;
using iplug::igraphics::SVGDocument;
using Drawing = orveltest::UIFixture;

// Draws a rectangle of its own colour, optionally clipped to a region first.
class Painter : public IControl {
 public:
  Painter(const IRECT& bounds, IColor color, IRECT clip = IRECT()) : IControl(bounds), mColor(color), mClip(clip) {}
  void Draw(IGraphics& g) override {
    if (!mClip.Empty()) g.PathClipRegion(mClip);
    g.FillRect(mColor, mRECT);
  }

 private:
  IColor mColor;
  IRECT mClip;
};

TEST_F(Drawing, AFrameDrawsVisibleControlsInAttachOrderEachStartingUnclipped) {
  const IColor red(255, 255, 0, 0), green(255, 0, 255, 0), blue(255, 0, 0, 255);
  graphics.AttachControl(new Painter(IRECT(0, 0, 400, 300), red, IRECT(10, 10, 20, 20)));
  IControl* hidden = graphics.AttachControl(new Painter(IRECT(0, 0, 10, 10), green));
  graphics.AttachControl(new Painter(IRECT(0, 0, 50, 50), blue));
  hidden->Hide(true);
  EXPECT_TRUE(graphics.IsDirty());

  const std::vector<DrawCall> calls = Frame();
  std::vector<EDrawOp> ops;
  for (const DrawCall& c : calls) ops.push_back(c.op);
  EXPECT_EQ(ops, (std::vector<EDrawOp>{EDrawOp::BeginFrame, EDrawOp::Clip, EDrawOp::FillRect, EDrawOp::Clip,
                                       EDrawOp::FillRect, EDrawOp::EndFrame}));
  EXPECT_EQ(calls[0].rect, IRECT(0, 0, 400, 300));
  EXPECT_EQ(calls[2].color, red);
  EXPECT_TRUE(calls[3].rect.Empty());  // the clip restored before the next control
  EXPECT_EQ(calls[4].color, blue);
  EXPECT_FALSE(graphics.IsDirty());

  graphics.SetAllControlsDirty();
  EXPECT_TRUE(graphics.IsDirty());
}

TEST_F(Drawing, ABlendDrawsAtItsWeightAndEmptyTextsDrawNothing) {
  const IBlend half{0.5f};
  const IColor color(200, 10, 20, 30);
  graphics.FillRect(color, IRECT(0, 0, 1, 1), &half);
  graphics.FillRect(color, IRECT(0, 0, 1, 1));
  graphics.DrawText(IText(12.0f, color), "x", IRECT(0, 0, 10, 10), &half);
  graphics.DrawText(IText(), nullptr, IRECT(0, 0, 10, 10));
  graphics.DrawText(IText(), "", IRECT(0, 0, 10, 10));
  const auto& calls = backend->Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].color, IColor(100, 10, 20, 30));
  EXPECT_EQ(calls[1].color, color);
  EXPECT_EQ(calls[2].color, IColor(100, 10, 20, 30));
}

TEST_F(Drawing, APathIsClearedAfterPaintingUnlessPreserved) {
  graphics.PathMoveTo(0, 0);
  graphics.PathLineTo(10, 0);
  graphics.PathFill(IColor(), {iplug::igraphics::EFillRule::Winding, true});
  graphics.PathStroke(IColor(), 2.0f);
  std::vector<EDrawOp> ops;
  for (const DrawCall& c : backend->Calls()) ops.push_back(c.op);
  EXPECT_EQ(ops, (std::vector<EDrawOp>{EDrawOp::PathMoveTo, EDrawOp::PathLineTo, EDrawOp::PathFill, EDrawOp::PathStroke,
                                       EDrawOp::PathClear}));
}

TEST_F(Drawing, AGradientKeepsFiveStopsAndABlendFadesEachOfThem) {
  using iplug::igraphics::IColorStop;
  using iplug::igraphics::IPattern;
  const IColor red(255, 255, 32, 32), yellow(255, 255, 204, 0), green(200, 80, 221, 80);
  const IPattern gradient = IPattern::CreateLinearGradient(
      17, 160, 17, 314, {{red, 0.0f}, {red, 0.1f}, {yellow, 0.2f}, {green, 0.42f}, {green, 1.0f}, {yellow, 1.0f}});
  ASSERT_EQ(gradient.mNStops, IPattern::kMaxStops);
  EXPECT_EQ(gradient.GetStop(4), (IColorStop{green, 1.0f}));

  const IBlend half{0.5f};
  graphics.PathRoundRect(IRECT(17, 200, 36, 314), 2.0f);
  graphics.PathFill(gradient, {}, &half);
  const DrawCall fill = backend->CallsOf(EDrawOp::PathFill).at(0);
  EXPECT_EQ(fill.pattern.mType, iplug::igraphics::EPatternType::Linear);
  EXPECT_EQ(fill.pattern.mY2, 314.0f);
  ASSERT_EQ(fill.pattern.mNStops, 5u);
  EXPECT_EQ(fill.pattern.GetStop(0).mColor, red.WithAlpha(128));
  EXPECT_EQ(fill.pattern.GetStop(3), (IColorStop{green.WithAlpha(100), 0.42f}));
}

TEST_F(Drawing, MeasuredTextGetsItsBoxAlignedInTheBounds) {
  ASSERT_TRUE(graphics.LoadFont("Roboto", "Roboto-Regular.ttf"));
  struct Case {
    EAlign align;
    EVAlign valign;
    IRECT expected;  // for a text w wide and 10 high in (0, 0, 100, 40)
  };
  IRECT measured;
  const float w = graphics.MeasureText(IText(10.0f, IColor(), "Roboto"), "Level", measured);
  ASSERT_GT(w, 10.0f);
  const Case cases[] = {
      {EAlign::Near, EVAlign::Top, IRECT(0, 0, w, 10)},
      {EAlign::Center, EVAlign::Middle, IRECT(50 - w / 2, 15, 50 + w / 2, 25)},
      {EAlign::Far, EVAlign::Bottom, IRECT(100 - w, 30, 100, 40)},
  };
  for (const Case& c : cases) {
    IRECT bounds(0, 0, 100, 40);
    EXPECT_EQ(graphics.MeasureText(IText(10.0f, IColor(), "Roboto", c.align, c.valign), "Level", bounds), w);
    EXPECT_EQ(bounds, c.expected);
  }
  IRECT bounds(0, 0, 100, 40);
  EXPECT_EQ(graphics.MeasureText(IText(10.0f, IColor(), "Roboto"), nullptr, bounds), 0.0f);
  EXPECT_EQ(graphics.MeasureText(IText(10.0f, IColor(), "Unknown"), "Level", bounds), 0.0f);
}

TEST_F(Drawing, LoadingAFontAgainKeepsTheFirstAndSucceeds) {
  IRECT box;
  const IText style(30.0f, IColor(), "Face");
  EXPECT_FALSE(graphics.LoadFont("Face", "Missing.ttf"));
  EXPECT_EQ(graphics.MeasureText(style, "-14.0 dB", box), 0.0f);
  ASSERT_TRUE(graphics.LoadFont("Face", "Roboto-Regular.ttf"));
  const float regular = graphics.MeasureText(style, "-14.0 dB", box);
  EXPECT_TRUE(graphics.LoadFont("Face", "Roboto-Regular.ttf"));
  EXPECT_TRUE(graphics.LoadFont("Face", "Roboto-Bold.ttf"));
  EXPECT_EQ(graphics.MeasureText(style, "-14.0 dB", box), regular);
  ASSERT_TRUE(graphics.LoadFont("Bold", "Roboto-Bold.ttf"));
  EXPECT_NE(graphics.MeasureText(IText(30.0f, IColor(), "Bold"), "-14.0 dB", box), regular);

  // An id longer than a style can hold is the same id as its first 63 characters.
  const std::string longId(80, 'f');
  ASSERT_TRUE(graphics.LoadFont(longId.c_str(), "Roboto-Bold.ttf"));
  EXPECT_GT(graphics.MeasureText(IText(30.0f, IColor(), longId.substr(0, 63).c_str()), "-14.0 dB", box), 0.0f);
}

TEST(SVGDocument, TheRootGivesTheSizeAndTheViewBox) {
  struct Case {
    const char* text;
    bool valid;
    float width, height;
    IRECT viewBox;
  };
  const Case cases[] = {
      {R"(<svg viewBox="222 100 236 96" width="236" height="96"><circle r="5"/></svg>)", true, 236, 96,
       IRECT(222, 100, 458, 196)},
      {R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" viewBox='0,0,50,25'></svg>)", true, 50, 25,
       IRECT(0, 0, 50, 25)},
      {R"(<svg width="72pt" height="1in" stroke-width="3"/>)", true, 72, 72, IRECT(0, 0, 72, 72)},
      {R"(<svg width="10px" height="25.4mm"/>)", true, 10, 72, IRECT(0, 0, 10, 72)},
      {R"(<svgx width="10" height="10"/>)", false, 0, 0, {}},
      {R"(<svg width="10%" height="10"/>)", false, 0, 0, {}},
      {R"(<svg viewBox="0 0 0 10"/>)", false, 0, 0, {}},
      {R"(<svg viewBox="0 0 10"/>)", false, 0, 0, {}},
      {"no image", false, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto doc = SVGDocument::Parse(c.text, "px", 72.0f);
    ASSERT_EQ(doc != nullptr, c.valid);
    if (!doc) continue;
    EXPECT_FLOAT_EQ(doc->mWidth, c.width);
    EXPECT_FLOAT_EQ(doc->mHeight, c.height);
    EXPECT_EQ(doc->mViewBox, c.viewBox);
  }
  EXPECT_EQ(SVGDocument::Parse(R"(<svg width="1" height="1"/>)", "mm", 72.0f), nullptr);
}

TEST_F(Drawing, AnImageIsKeptByNameAndDrawnScaledToFitFromTheTopLeft) {
  const std::string logo = R"(<svg viewBox="222 100 236 96" width="236" height="96"></svg>)";
  EXPECT_FALSE(graphics.LoadSVG("logo", "<svg>", 5).IsValid());  // not kept: a later load tries again
  const ISVG first = graphics.LoadSVG("logo", logo.data(), static_cast<int>(logo.size()));
  ASSERT_TRUE(first.IsValid());
  const ISVG again = graphics.LoadSVG("logo", "garbage", 7);
  EXPECT_EQ(again.GetDocument(), first.GetDocument());

  graphics.DrawSVG(first, IRECT(10, 3, 50, 43));
  graphics.DrawSVG(ISVG(), IRECT(10, 3, 50, 43));  // an empty handle draws nothing
  const auto drawn = backend->CallsOf(EDrawOp::SVG);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_FLOAT_EQ(drawn[0].scale, 40.0f / 236.0f);
  EXPECT_FLOAT_EQ(drawn[0].rect.L, 10.0f);
  EXPECT_FLOAT_EQ(drawn[0].rect.T, 3.0f);
  EXPECT_FLOAT_EQ(drawn[0].rect.R, 50.0f);
  EXPECT_FLOAT_EQ(drawn[0].rect.B, 3.0f + 96.0f * 40.0f / 236.0f);
}

}  // namespace
