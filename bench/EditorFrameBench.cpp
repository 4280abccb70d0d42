// The editor's frames drawn off screen by Mesa's software renderer at scale 1 and 2, with the
// meter history filled by 60 s of a music-like signal:
// - a full frame, every control redrawn;
// - a meter tick while music plays: the history ticks on one more chunk of the signal, the
//   controls whose picture changed are marked, and the frame draws their areas;
// - a meter tick with nothing changed (the audio stopped and the meters settled): the same
//   steps, which find nothing to draw.
// Prints milliseconds per frame (or tick) beside the 16.7 ms of a 60 Hz frame.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <utility>

#include "OffscreenEditor.h"
#include "OrvelNormalizer.h"
#include "Signals.h"

namespace {

constexpr double kRate = 48000.0;
constexpr int kFramesPerTick = 1600;  // 30 ticks per second
constexpr double kHistorySeconds = 60.0;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// The plug-in's engine fed chunk by chunk with a music-like signal, round and round.
class MusicFeed {
 public:
  explicit MusicFeed(OrvelNormalizer& plug)
      : mPlug(plug), mMusic(orveltest::MusicLikeNoise(kHistorySeconds, kRate, 2024)), mLeft(kFramesPerTick),
        mRight(kFramesPerTick) {
    mPlug.GetEngine().Prepare(kRate, kFramesPerTick);
    mPlug.GetParam(kParamCompOn)->Set(1.0);
    mPlug.FillEngineSettings(mSettings);
  }
  // One chunk through the engine, then one tick of the history, as the idle handler does.
  void Tick() {
    if (mDone + kFramesPerTick > mMusic.Frames()) mDone = 0;
    std::copy_n(mMusic.left.data() + mDone, kFramesPerTick, mLeft.data());
    std::copy_n(mMusic.right.data() + mDone, kFramesPerTick, mRight.data());
    mDone += kFramesPerTick;
    float* buffers[2] = {mLeft.data(), mRight.data()};
    mPlug.GetEngine().Process(buffers, 2, kFramesPerTick, mSettings);
    mPlug.GetHistory().Tick(mPlug.GetEngine(), kRate);
  }
  // Every curve of the last 60 s holds points.
  void FillHistory() {
    for (int t = 0; t < static_cast<int>(kHistorySeconds) * kHistoryTicksPerSecond; ++t) Tick();
  }

 private:
  OrvelNormalizer& mPlug;
  orveltest::StereoSignal mMusic;
  std::vector<float> mLeft, mRight;
  EngineSettings mSettings;
  int mDone = 0;
};

// The plug-in after a minute of the music, with its editor open off screen at a scale and
// a first frame drawn (which loads the fonts and the logo).
struct MusicEditor {
  explicit MusicEditor(float scale) : plug(CreatePluginInstance(iplug::InstanceInfo{})), music(*plug) {
    music.FillHistory();
    editor = std::make_unique<orveltest::OffscreenEditor>(*plug, scale);
    if (editor->Ready()) editor->Render();
  }
  // The editor as a window shows it after the idle handler's ticks: the changed controls
  // marked, then a frame when anything is dirty. True when something was drawn.
  bool TickFrame() {
    editor->UI().SetChangedControlsDirty();
    if (!editor->UI().IsDirty()) return false;
    editor->UI().Draw();
    glFinish();
    return true;
  }

  std::unique_ptr<OrvelNormalizer> plug;
  MusicFeed music;
  std::unique_ptr<orveltest::OffscreenEditor> editor;  // last: closes first
};

// arg: drawing scale
void BM_EditorFrame(benchmark::State& state) {
  MusicEditor m(static_cast<float>(state.range(0)));
  if (!m.editor->Ready()) {
    state.SkipWithError("no off-screen OpenGL context");
    return;
  }
  for (auto _ : state) {
    m.editor->UI().SetAllControlsDirty();
    m.editor->UI().Draw();
    glFinish();
  }
  state.SetLabel("60 Hz frame: 16.7 ms");
}

// arg: drawing scale; playing: the music goes on (its engine time is not counted), else
// the audio stopped a minute ago, so the readings settled and the music scrolled out of the
// plot.
void EditorTick(benchmark::State& state, bool playing) {
  MusicEditor m(static_cast<float>(state.range(0)));
  if (!m.editor->Ready()) {
    state.SkipWithError("no off-screen OpenGL context");
    return;
  }
  MeterHistory& history = m.plug->GetHistory();
  if (!playing) {
    for (int t = 0; t < static_cast<int>(kHistorySeconds) * kHistoryTicksPerSecond; ++t)
      history.Tick(m.plug->GetEngine(), kRate);
    m.editor->Render();
  }
  int drawn = 0;
  for (auto _ : state) {
    if (playing) {
      state.PauseTiming();
      m.music.Tick();
      state.ResumeTiming();
    } else {
      history.Tick(m.plug->GetEngine(), kRate);
    }
    if (m.TickFrame()) ++drawn;
  }
  state.counters["drawn"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
  state.SetLabel("30 ticks per second");
}
void BM_EditorTickPlaying(benchmark::State& state) { EditorTick(state, true); }
void BM_EditorTickIdle(benchmark::State& state) { EditorTick(state, false); }

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Real time per frame or tick, and the CPU time of the whole process (the renderer's
  // threads too).
  for (const auto& [name, run] : {std::pair{"BM_EditorFrame", &BM_EditorFrame},
                                  std::pair{"BM_EditorTickPlaying", &BM_EditorTickPlaying},
                                  std::pair{"BM_EditorTickIdle", &BM_EditorTickIdle}})
    benchmark::RegisterBenchmark(name, run)
        ->ArgName("scale")
        ->Arg(1)
        ->Arg(2)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MeasureProcessCPUTime();
  std::printf("Editor frames, Mesa llvmpipe; a 60 Hz frame lasts %.1f ms. \"drawn\": the share of ticks that drew.\n",
              kFrameBudgetMs);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
