// The editor reads the meters while the engine measures on an audio thread: the history
// ticks, every control draws (the graph in all three views, the spectrum cells included)
// and the loudness-range badges send their reset request, with no lock and no data race
// (a ThreadSanitizer build runs this).
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "Editor.h"
#include "EditorConstants.h"
#include "IGraphics.h"
#include "LayoutGeometry.h"
#include "OrvelNormalizer.h"
#include "RecordingBackend.h"
#include "Signals.h"
#include "StartLine.h"
#include "TempHome.h"

namespace {

TEST(MetersThreaded, TheEditorDrawsAndResetsRangesWhileTheEngineRuns) {
  const orveltest::TempHome home;
  std::unique_ptr<OrvelNormalizer> plug = CreatePluginInstance(iplug::InstanceInfo{});
  ASSERT_NE(plug, nullptr);
  LoudnessEngine& engine = plug->GetEngine();
  constexpr int kBlock = 256;
  engine.Prepare(48000.0, kBlock);
  orveltest::StereoSignal music = orveltest::MusicLikeNoise(4.0, 48000.0, 7);

  orveltest::StartLine start(2);
  std::atomic<bool> done{false};
  std::thread audio([&] {
    EngineSettings settings;
    start.ArriveAndWait();
    for (int at = 0; !done.load(); at = (at + kBlock) % (music.Frames() - kBlock)) {
      float* buffers[2] = {music.left.data() + at, music.right.data() + at};
      engine.Process(buffers, 2, kBlock, settings);
    }
  });

  iplug::igraphics::IGraphics ui(*plug, orvelui::kEditorWidth, orvelui::kEditorHeight, orvelui::kEditorFps, 1.0f,
                                 std::make_unique<iplug::igraphics::RecordingBackend>());
  orvelui::LayoutEditor(*plug, ui);
  MeterHistory& history = plug->GetHistory();
  const iplug::igraphics::IRECT& badge = orvelui::layout::kLraOutCircle;
  start.ArriveAndWait();
  std::int32_t seen = engine.Snapshot().blockCounter.load();
  for (int tick = 0; tick < 90; ++tick) {
    while (engine.Snapshot().blockCounter.load() == seen) std::this_thread::yield();  // audio moved on
    seen = engine.Snapshot().blockCounter.load();
    history.Tick(engine, 48000.0);
    history.mView = tick % 3;
    ui.SetAllControlsDirty();
    ui.Draw();
    if (tick % 10 == 9) {
      ui.OnMouseDown(badge.MW(), badge.MH(), iplug::igraphics::IMouseMod(true));
      ui.OnMouseUp(badge.MW(), badge.MH(), iplug::igraphics::IMouseMod(true));
    }
  }
  done.store(true);
  audio.join();
  EXPECT_EQ(history.mFill, 90);
  EXPECT_GT(history.mPeakOutL, -70.0f);  // the audio really ran under the drawing
}

}  // namespace
