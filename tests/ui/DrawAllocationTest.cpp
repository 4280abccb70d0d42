// Part B's controls redraw 30 times a second: drawing them allocates nothing, neither in a
// whole frame nor in a frame of the areas that changed (measured behind a back end that
// draws nothing, so only the controls and the context count).
#include <gtest/gtest.h>

#include <memory>

#include "AllocationCounter.h"
#include "EditorConstants.h"
#include "IDrawBackend.h"
#include "IGraphics.h"
#include "OrvelGraph.h"
#include "OrvelLraBadge.h"
#include "OrvelNormalizer.h"
#include "OrvelTargetLed.h"
#include "OrvelValueStrip.h"
#include "OrvelVuMeter.h"
#include "TempHome.h"

namespace {

using namespace iplug::igraphics;

// Every call does nothing, MeasureText gives zero width and LoadFont reports success, so controls
// run their whole drawing paths without fonts or pixels, and any allocation the scope counts comes
// from the controls or the context.
class SilentBackend final : public IDrawBackend {
 public:
  void BeginFrame(float, float, float, const IRECT&) override {}
  void EndFrame() override {}
  bool LoadFont(const char*, std::span<const unsigned char>) override { return true; }
  float MeasureText(const IText&, const char*) override { return 0.0f; }
  void DrawText(const IText&, const char*, const IRECT&) override {}
  void FillRect(const IColor&, const IRECT&) override {}
  void DrawRect(const IColor&, const IRECT&, float) override {}
  void FillRoundRect(const IColor&, const IRECT&, float) override {}
  void DrawRoundRect(const IColor&, const IRECT&, float, float) override {}
  void FillCircle(const IColor&, float, float, float) override {}
  void DrawCircle(const IColor&, float, float, float, float) override {}
  void DrawArc(const IColor&, float, float, float, float, float, float) override {}
  void FillTriangle(const IColor&, float, float, float, float, float, float) override {}
  void DrawLine(const IColor&, float, float, float, float, float) override {}
  void PathClear() override {}
  void PathMoveTo(float, float) override {}
  void PathLineTo(float, float) override {}
  void PathClose() override {}
  void PathRoundRect(const IRECT&, float) override {}
  void PathFill(const IPattern&, EFillRule) override {}
  void PathStroke(const IPattern&, float, const IStrokeOptions&) override {}
  void SetClip(const IRECT&) override {}
  void DrawSVG(const SVGDocument&, float, float, float, const IColor*, const IColor*, float) override {}
  void DrawTextEntry(const TextEntryView&) override {}
  void DrawPopupMenu(const PopupMenuView&) override {}
  void DrawTooltip(const TooltipView&) override {}
};

TEST(DrawAllocation, TheGraphStripMetersIndicatorAndBadgesDrawWithoutAllocating) {
  // Kept alive for the whole test, ahead of the instance, since the fixture's own note says the
  // instance reads its settings file from this home.
  orveltest::TempHome home;
  std::unique_ptr<OrvelNormalizer> plug = CreatePluginInstance(iplug::InstanceInfo{});
  MeterHistory& history = plug->GetHistory();
  // A full ring, a large tick count and set integrated and range values give every control real
  // numbers to draw: curves at their widest, readouts with text.
  history.mFill = kHistoryPoints;
  history.mTickCount = 5000;
  history.mOutputIntegrated = -15.0f;
  history.mLraIn = 6.0f;
  IGraphics ui(*plug, orvelui::kEditorWidth, orvelui::kEditorHeight, orvelui::kEditorFps, 1.0f,
               std::make_unique<SilentBackend>());
  ui.AttachControl(new orvelui::OrvelGraph(IRECT(64, 144, 560, 342), history, plug->GetEngine()), orvelui::kTagGraph);
  ui.AttachControl(new orvelui::OrvelVuMeter(IRECT(14, 144, 60, 342), history, false));
  ui.AttachControl(new orvelui::OrvelVuMeter(IRECT(564, 144, 610, 342), history, true));
  ui.AttachControl(new orvelui::OrvelValueStrip(IRECT(14, 46, 608, 80), history), orvelui::kTagValueStrip);
  ui.AttachControl(new orvelui::OrvelTargetLed(IRECT(558, 97, 616, 139), history));
  ui.AttachControl(new orvelui::OrvelLraBadge(history, plug->GetEngine(), false, IRECT(18, 361, 82, 374),
                                              IRECT(18, 388, 82, 452)));
  ui.AttachControl(new orvelui::OrvelLraBadge(history, plug->GetEngine(), true, IRECT(542, 361, 606, 374),
                                              IRECT(542, 388, 606, 452)));
  float level = -30.0f;
  // Each view takes a different drawing path in the graph, so each is measured on its own.
  for (int view : {orvelui::kViewLoudness, orvelui::kViewFader, orvelui::kViewSpectrum}) {
    history.mView = view;
    ui.SetAllControlsDirty();
    // A warm-up frame outside the scope, so setup the context does on a first draw is not counted.
    ui.Draw();  // anything the context sets up once
    // Counting runs from here to the end of this iteration, covering both the whole frame below
    // and the changed-areas frame.
    const orveltest::AllocationScope scope;
    ui.SetAllControlsDirty();
    ui.Draw();
    // The level rises by one per view (-29, -28, then -27), so the meters, curve head and badges
    // always differ from the frame before.
    level += 1.0f;
    for (float* value : {&history.mPeakInL, &history.mPeakOutR, &history.mMomentary, &history.mLraIn})
      *value = level;
    history.mCurves[kCurveMomentary][0] = level;
    ++history.mTickCount;
    // Only controls whose inputs moved are marked; the flag is read before drawing, so the second
    // expectation proves this partial frame had something to redraw.
    ui.SetChangedControlsDirty();
    const bool changed = ui.IsDirty();
    ui.Draw();
    // Zero must hold across both frames of this view together.
    EXPECT_EQ(scope.Count(), 0) << "view " << view;
    EXPECT_TRUE(changed) << "view " << view;
  }
}

}  // namespace
