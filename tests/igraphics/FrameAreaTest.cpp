// Frames draw only what changed: nothing without a change; the area of a dirty control (its
// rectangle grown by the overdraw margin, in whole pixels) or the parts a control reports
// changed, with every control that reaches into them, in attach order, and nothing that
// cannot reach them; whole frames when all controls or an overlay changed.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "UIFixture.h"

namespace {

using iplug::igraphics::DrawCall;
using iplug::igraphics::EDrawOp;
using iplug::igraphics::IColor;
using iplug::igraphics::IControl;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IRECT;
using iplug::igraphics::IText;
using FrameAreas = orveltest::UIFixture;

// Fills its rectangle with its own colour (red channel: its number); reports a part of
// itself as changed while one is set.
class Patch : public IControl {
 public:
  Patch(const IRECT& bounds, int number) : IControl(bounds), mNumber(number) {}
  void Draw(IGraphics& g) override { g.FillRect(IColor(255, mNumber, 0, 0), mRECT); }
  void AddChangedAreas(std::vector<IRECT>& areas) const override {
    if (changed) areas.push_back(*changed);
  }
  std::optional<IRECT> changed;

 private:
  int mNumber;
};

// The areas of the frame (its BeginFrame rectangles) and, in drawing order, the numbers of
// the patches drawn in each.
struct Drawn {
  std::vector<IRECT> areas;
  std::vector<std::vector<int>> patches;
};
Drawn Sort(const std::vector<DrawCall>& calls) {
  Drawn drawn;
  for (const DrawCall& c : calls) {
    if (c.op == EDrawOp::BeginFrame) {
      drawn.areas.push_back(c.rect);
      drawn.patches.emplace_back();
    }
    if (c.op == EDrawOp::FillRect && !drawn.patches.empty()) drawn.patches.back().push_back(c.color.R);
  }
  return drawn;
}

class Frames : public FrameAreas {
 protected:
  Patch* Add(const IRECT& r, int number) { return static_cast<Patch*>(graphics.AttachControl(new Patch(r, number))); }
  Drawn Next() {
    backend->Clear();
    graphics.Draw();
    return Sort(backend->Calls());
  }
};

TEST_F(Frames, AFrameWithNothingDirtyDrawsNothing) {
  Add(IRECT(0, 0, 400, 300), 1);
  Add(IRECT(10, 10, 50, 50), 2);
  EXPECT_EQ(Next().areas, (std::vector<IRECT>{IRECT(0, 0, 400, 300)}));  // the first frame is whole
  EXPECT_FALSE(graphics.IsDirty());
  graphics.SetChangedControlsDirty();
  EXPECT_FALSE(graphics.IsDirty());
  backend->Clear();
  graphics.Draw();
  EXPECT_TRUE(backend->Calls().empty());
}

TEST_F(Frames, ADirtyControlIsDrawnAgainWithTheControlsThatReachIntoItsArea) {
  Add(IRECT(0, 0, 400, 300), 1);
  Patch* a = Add(IRECT(10, 10, 50, 50), 2);
  Add(IRECT(51, 10, 90, 50), 3);    // within the overdraw margin of a
  Add(IRECT(200, 200, 250, 250), 4);  // far from it
  Patch* hidden = Add(IRECT(20, 20, 30, 30), 5);
  hidden->Hide(true);
  Next();

  a->SetDirty();
  EXPECT_TRUE(graphics.IsDirty());
  const Drawn drawn = Next();
  EXPECT_EQ(drawn.areas, (std::vector<IRECT>{IRECT(8, 8, 52, 52)}));
  EXPECT_EQ(drawn.patches, (std::vector<std::vector<int>>{{1, 2, 3}}));
  EXPECT_FALSE(graphics.IsDirty());

  hidden->Hide(false);  // shown again: its area, drawn over by the others above it
  EXPECT_EQ(Next().patches, (std::vector<std::vector<int>>{{1, 2, 5}}));
  hidden->Hide(true);  // hidden: what lies beneath shows again
  EXPECT_EQ(Next().patches, (std::vector<std::vector<int>>{{1, 2}}));
}

TEST_F(Frames, AreasAreWholePixelsInsideTheFrameAndOverlappingOnesAreJoined) {
  struct Case {
    const char* what;
    float scale;
    std::vector<IRECT> dirty;
    std::vector<IRECT> areas;
  };
  const Case cases[] = {
      {"grown to whole pixels", 1.0f, {IRECT(10.2f, 10.7f, 20.3f, 20.5f)}, {IRECT(8, 8, 23, 23)}},
      {"half units at scale 2", 2.0f, {IRECT(10.2f, 10.7f, 20.3f, 20.5f)}, {IRECT(8, 8.5f, 22.5f, 22.5f)}},
      {"cut at the frame's edges", 1.0f, {IRECT(-5, 290, 20, 320)}, {IRECT(0, 288, 22, 300)}},
      {"apart", 1.0f, {IRECT(10, 10, 20, 20), IRECT(100, 10, 120, 20)}, {IRECT(8, 8, 22, 22), IRECT(98, 8, 122, 22)}},
      {"overlapping, joined", 1.0f, {IRECT(10, 10, 20, 20), IRECT(21, 15, 30, 40)}, {IRECT(8, 8, 32, 42)}},
      {"a join that reaches a third", 1.0f, {IRECT(10, 10, 20, 20), IRECT(60, 10, 70, 20), IRECT(15, 15, 65, 18)},
       {IRECT(8, 8, 72, 22)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    iplug::igraphics::RecordingBackend* recording = new iplug::igraphics::RecordingBackend;
    IGraphics ui(delegate, kWidth, kHeight, 60, c.scale, std::unique_ptr<iplug::igraphics::IDrawBackend>(recording));
    std::vector<Patch*> patches;
    for (std::size_t i = 0; i < c.dirty.size(); ++i)
      patches.push_back(static_cast<Patch*>(ui.AttachControl(new Patch(c.dirty[i], static_cast<int>(i) + 1))));
    ui.Draw();
    for (Patch* p : patches) p->SetDirty();
    recording->Clear();
    ui.Draw();
    EXPECT_EQ(Sort(recording->Calls()).areas, c.areas);
  }
}

TEST_F(Frames, OnlyThePartsAControlReportsChangedAreDrawnWhileItReportsThem) {
  Add(IRECT(0, 0, 400, 300), 1);
  Patch* meter = Add(IRECT(10, 10, 110, 60), 2);
  Next();
  meter->changed = IRECT(20, 20, 30, 30);
  graphics.SetChangedControlsDirty();
  EXPECT_TRUE(graphics.IsDirty());
  const Drawn drawn = Next();
  EXPECT_EQ(drawn.areas, (std::vector<IRECT>{IRECT(20, 20, 30, 30)}));
  EXPECT_EQ(drawn.patches, (std::vector<std::vector<int>>{{1, 2}}));
  meter->changed.reset();
  graphics.SetChangedControlsDirty();
  EXPECT_FALSE(graphics.IsDirty());
}

TEST_F(Frames, AllControlsDirtyOrAChangedOverlayMakeAWholeFrame) {
  Add(IRECT(0, 0, 400, 300), 1);
  orveltest::Probe* probe = AddProbe(IRECT(10, 10, 50, 50), "p");
  probe->SetTooltip("tip");
  graphics.EnableTooltips(true);
  Next();
  graphics.SetAllControlsDirty();
  EXPECT_EQ(Next().areas, (std::vector<IRECT>{IRECT(0, 0, 400, 300)}));

  graphics.OnMouseMove(20, 20, {});
  Next();
  clock.AdvanceNs(IGraphics::kTooltipDelayNs);
  graphics.OnFrameTick();
  ASSERT_TRUE(graphics.IsTooltipShown());
  EXPECT_EQ(Next().areas, (std::vector<IRECT>{IRECT(0, 0, 400, 300)}));
}

// Draws shapes, a path and texts around its rectangle, to see what reaches an area.
class Spread : public IControl {
 public:
  Spread() : IControl(IRECT(0, 0, 400, 300)) {}
  void Draw(IGraphics& g) override {
    g.FillRect(IColor(255, 1, 0, 0), IRECT(10, 10, 20, 20));
    g.DrawLine(IColor(255, 2, 0, 0), 100, 10, 100, 290, nullptr, 4.0f);  // reaches x 98..102 and its fringe
    g.FillCircle(IColor(255, 3, 0, 0), 300, 150, 20);
    g.PathClear();
    g.PathMoveTo(200, 200);
    g.PathLineTo(240, 260);
    g.PathStroke(IColor(255, 4, 0, 0), 2.0f);
    g.DrawText(IText(12, IColor(255, 5, 0, 0), "Roboto", iplug::igraphics::EAlign::Near), "near",
               IRECT(150, 10, 200, 30));
    g.DrawText(IText(12, IColor(255, 6, 0, 0), "Roboto", iplug::igraphics::EAlign::Center), "centred text",
               IRECT(170, 60, 180, 80));  // wider than its bounds
  }
};

TEST_F(Frames, DrawingThatCannotReachTheAreaIsLeftOut) {
  ASSERT_TRUE(graphics.LoadFont("Roboto", "Roboto-Regular.ttf"));  // texts are measured
  graphics.AttachControl(new Spread);
  Patch* part = Add(IRECT(), 9);
  struct Case {
    IRECT area;
    std::vector<int> drawn;  // colours of the shapes and texts that reach it
  };
  const Case cases[] = {
      {IRECT(0, 0, 400, 300), {1, 2, 3, 4, 5, 6}},  // a whole frame: everything
      {IRECT(12, 12, 14, 14), {1}},
      {IRECT(102, 100, 110, 110), {2}},   // the line's half width and its fringe
      {IRECT(104, 100, 110, 110), {}},    // beyond them
      {IRECT(230, 250, 235, 255), {4}},   // near the stroked path
      {IRECT(0, 65, 5, 70), {}},          // level with a centred text, far beside it
      {IRECT(196, 65, 200, 70), {6}},     // beside its bounds, where the text reaches
      {IRECT(140, 15, 145, 20), {5}},     // left of a left-aligned text, within its size
      {IRECT(120, 15, 125, 20), {}},      // beyond
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.area.L << " " << c.area.T);
    part->changed = c.area;
    if (c.area == IRECT(0, 0, 400, 300)) graphics.SetAllControlsDirty();
    backend->Clear();
    graphics.Draw();
    part->changed.reset();
    std::vector<int> drawn;
    for (const DrawCall& call : backend->Calls())
      if (call.color.R != 9 && call.op != EDrawOp::BeginFrame && call.op != EDrawOp::EndFrame &&
          call.op != EDrawOp::PathClear && call.op != EDrawOp::PathMoveTo && call.op != EDrawOp::PathLineTo &&
          call.op != EDrawOp::Clip)
        drawn.push_back(call.op == EDrawOp::PathStroke ? call.pattern.GetStop(0).mColor.R : call.color.R);
    EXPECT_EQ(drawn, c.drawn);
  }
}

}  // namespace
