// A frame that draws only what changed shows exactly what a whole frame shows. Two editors
// (two plug-in instances) go through the same steps: one draws only what changed after
// each step, over its last frame, as the editor window does after a meter tick; the other
// draws every step whole. Their pixels must be the same, byte for byte, after every step:
// while the history fills, while music plays in each view of the graph, under the
// overlays, the value prompt, the PRESET menu and a tooltip, with the compressor panel
// open, the fader curve and its scale switched, and another mode chosen.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "EditorConstants.h"
#include "FakeClock.h"
#include "GraphGeometry.h"
#include "ImageCompare.h"
#include "LayoutGeometry.h"
#include "MadeUpMeters.h"
#include "OffscreenEditor.h"
#include "OrvelNormalizer.h"
#include "TempHome.h"
#include "UIText.h"

namespace {

using iplug::igraphics::IGraphics;
using iplug::igraphics::IMouseMod;
using iplug::igraphics::IRECT;
using namespace orvelui;

// One step: what happens to a plug-in and its editor before the next frame.
using Step = std::function<void(OrvelNormalizer&, IGraphics&)>;

class PartialFrames : public testing::Test {
 protected:
  PartialFrames() { gLang.store(kLangEnglish); }
  ~PartialFrames() override { gLang.store(kLangCzech); }

  // Opens both editors at the scale after prepare has acted on both instances.
  void Open(float scale, const Step& prepare = [](OrvelNormalizer&, IGraphics&) {}) {
    for (Side& side : sides) {
      side.editor.reset();
      side.plug = CreatePluginInstance(iplug::InstanceInfo{});
      side.editor = std::make_unique<orveltest::OffscreenEditor>(*side.plug, scale);
      ASSERT_TRUE(side.editor->Ready());
      side.editor->UI().SetClock(clock);
      prepare(*side.plug, side.editor->UI());
      side.editor->Render();
    }
  }

  // The step on both instances, then a frame of what changed beside a whole frame.
  void Check(const std::string& what, const Step& step, int times = 1) {
    for (int i = 0; i < times; ++i) {
      for (Side& side : sides) step(*side.plug, side.editor->UI());
      const iplug::RgbaImage changed = sides[0].editor->Update();
      const iplug::RgbaImage whole = sides[1].editor->Render();
      const orveltest::ImageDifference d = orveltest::Compare(changed, whole);
      ASSERT_TRUE(d.sameSize) << what;
      ASSERT_EQ(d.differingPixels, 0) << what << ", step " << i << ": up to " << d.largestStep << " levels apart";
    }
  }

  // A tick of the made-up music (the history's next point) on the instance.
  static Step MusicTick() {
    return [](OrvelNormalizer& plug, IGraphics&) {
      MeterHistory& history = plug.GetHistory();
      MeterSnapshot s;
      orveltest::MadeUpSnapshot(s, static_cast<int>(history.mTickCount));
      history.Tick(s, 48000.0);
      history.mPeakInL = -12.0f - static_cast<float>(history.mTickCount % 7);
      history.mPeakOutR = -3.0f + 0.4f * static_cast<float>(history.mTickCount % 5);
      orveltest::FillMadeUpSpectrum(plug.GetEngine(), static_cast<int>(history.mTickCount));
    };
  }
  // A tick while no audio runs: the snapshot stays at its start.
  static Step SilentTick() {
    return [](OrvelNormalizer& plug, IGraphics&) { plug.GetHistory().Tick(MeterSnapshot{}, 48000.0); };
  }
  // A press (twice: a double-click, the clock standing still).
  static Step Press(float x, float y, int times = 1) {
    return [x, y, times](OrvelNormalizer&, IGraphics& ui) {
      for (int i = 0; i < times; ++i) {
        ui.OnMouseDown(x, y, IMouseMod(true));
        ui.OnMouseUp(x, y, IMouseMod(true));
      }
    };
  }
  static Step Move(float x, float y) {
    return [x, y](OrvelNormalizer&, IGraphics& ui) { ui.OnMouseMove(x, y, IMouseMod()); };
  }

  struct Side {
    std::unique_ptr<OrvelNormalizer> plug;
    std::unique_ptr<orveltest::OffscreenEditor> editor;  // after the instance: closes first
  };
  orveltest::TempHome home;
  orveltest::FakeClock clock;
  std::array<Side, 2> sides;
};

TEST_F(PartialFrames, WhileTheHistoryFillsWithSilence) {
  for (const float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    Open(scale);
    Check("silent ticks, the flat curves growing", SilentTick(), 6);
  }
}

TEST_F(PartialFrames, WhileMusicPlaysInEachView) {
  for (const float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    Open(scale, [](OrvelNormalizer& plug, IGraphics&) { orveltest::FillMadeUpHistory(plug.GetHistory(), 700); });
    Check("music", MusicTick(), 4);
    const GraphGeometry graph(layout::kGraphRect);
    for (const int view : {kViewFader, kViewSpectrum, kViewLoudness}) {
      Check("a tab pressed", Press(graph.Tab(view).MW(), graph.Tab(view).MH()));
      Check("music", MusicTick(), 3);
    }
  }
}

TEST_F(PartialFrames, UnderTheOverlaysThePromptTheMenuAndTheTooltip) {
  Open(1.0f, [](OrvelNormalizer& plug, IGraphics&) {
    orveltest::FillMadeUpHistory(plug.GetHistory(), 700);
    plug.GetParam(kParamCompOn)->Set(1.0);
  });
  Check("the pointer moved onto the graph", Move(200.0f, 250.0f));
  clock.AdvanceNs(IGraphics::kTooltipDelayNs);
  Check("its tooltip shown", [](OrvelNormalizer&, IGraphics& ui) {
    ui.OnFrameTick();
    ASSERT_TRUE(ui.IsTooltipShown());
  });
  Check("music under the tooltip", MusicTick(), 3);
  Check("the about overlay opened", Press(layout::kLogoRect.MW(), layout::kLogoRect.MH()));
  Check("music under the overlay", MusicTick(), 3);
  Check("the overlay closed", Press(300.0f, 300.0f));
  Check("the help overlay opened", Press(layout::kHelpButtonRect.MW(), layout::kHelpButtonRect.MH()));
  Check("the help scrolled",
        [](OrvelNormalizer&, IGraphics& ui) { ui.OnMouseWheel(300.0f, 300.0f, IMouseMod(), -1.0f); });
  Check("music under the help", MusicTick(), 2);
  Check("the help closed", Press(2.0f, 300.0f));
  const IRECT target = layout::MainKnobRect(1);
  Check("the target's value prompt opened", Press(target.MW(), target.MH(), 2));
  Check("music under the prompt", MusicTick(), 2);
  Check("a digit typed", [](OrvelNormalizer&, IGraphics& ui) {
    ASSERT_TRUE(ui.IsTextEntryOpen());
    ui.OnKeyDown(0.0f, 0.0f, iplug::igraphics::IKeyPress("1", iplug::igraphics::kVKNone));
  });
  Check("the prompt cancelled", [](OrvelNormalizer&, IGraphics& ui) {
    ui.OnKeyDown(0.0f, 0.0f, iplug::igraphics::IKeyPress(nullptr, iplug::igraphics::kVKEscape));
  });
  Check("the PRESET menu opened", Press(layout::kPresetButtonRect.MW(), layout::kPresetButtonRect.MH()));
  Check("an item under the pointer", [](OrvelNormalizer&, IGraphics& ui) {
    ASSERT_TRUE(ui.IsPopupMenuOpen());
    ui.OnMouseMove(layout::kPresetButtonRect.L + 20.0f, layout::kPresetButtonRect.B + 30.0f, IMouseMod());
  });
  Check("music under the menu", MusicTick(), 2);
  Check("the menu dismissed", Press(600.0f, 480.0f));
}

TEST_F(PartialFrames, WithTheCompressorPanelTheFaderCurveAndAnotherMode) {
  Open(1.0f, [](OrvelNormalizer& plug, IGraphics&) {
    orveltest::FillMadeUpHistory(plug.GetHistory(), 700);
    plug.GetParam(kParamCompOn)->Set(1.0);
  });
  const IRECT& strip = layout::kValueStripRect;
  const float faderCell = strip.L + strip.W() * 4.5f / 6.0f;
  Check("the fader curve and its scale hidden", Press(faderCell, strip.MH()));
  Check("music", MusicTick(), 2);
  Check("the fader curve and its scale shown", Press(faderCell, strip.MH()));
  Check("the compressor panel opened", Press(layout::kChevronRect.MW(), layout::kChevronRect.MH()));
  Check("music with the compressor working",
        [](OrvelNormalizer& plug, IGraphics& ui) {
          MusicTick()(plug, ui);
          plug.GetHistory().mCompGrDb = -0.5f - 0.7f * static_cast<float>(plug.GetHistory().mTickCount % 6);
        },
        4);
  Check("another mode chosen", Press(layout::ModeButtonRect(5).MW(), layout::ModeButtonRect(5).MH()));
  Check("music", MusicTick(), 2);
}

}  // namespace
