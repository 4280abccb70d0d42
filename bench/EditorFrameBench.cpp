// One full editor frame (every control redrawn) drawn off screen by Mesa's software
// renderer at scale 1 and 2, with the meter history filled by 60 s of a music-like
// signal. Prints milliseconds per frame beside the 16.7 ms of a 60 Hz frame.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "OffscreenEditor.h"
#include "OrvelNormalizer.h"
#include "Signals.h"

namespace {

constexpr double kRate = 48000.0;
constexpr int kFramesPerTick = 1600;  // 30 ticks per second
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// Runs the signal through the plug-in's engine and ticks its history as the idle handler
// does, so that every curve of the last 60 s holds points.
void FillHistory(OrvelNormalizer& plug) {
  const orveltest::StereoSignal music = orveltest::MusicLikeNoise(60.0, kRate, 2024);
  LoudnessEngine& engine = plug.GetEngine();
  engine.Prepare(kRate, kFramesPerTick);
  EngineSettings settings;
  plug.GetParam(kParamCompOn)->Set(1.0);
  plug.FillEngineSettings(settings);
  std::vector<float> left(kFramesPerTick), right(kFramesPerTick);
  for (int done = 0; done + kFramesPerTick <= music.Frames(); done += kFramesPerTick) {
    std::copy_n(music.left.data() + done, kFramesPerTick, left.data());
    std::copy_n(music.right.data() + done, kFramesPerTick, right.data());
    float* buffers[2] = {left.data(), right.data()};
    engine.Process(buffers, 2, kFramesPerTick, settings);
    plug.GetHistory().Tick(engine, kRate);
  }
}

// arg: drawing scale
void BM_EditorFrame(benchmark::State& state) {
  const float scale = static_cast<float>(state.range(0));
  std::unique_ptr<OrvelNormalizer> plug = CreatePluginInstance(iplug::InstanceInfo{});
  FillHistory(*plug);
  orveltest::OffscreenEditor editor(*plug, scale);
  if (!editor.Ready()) {
    state.SkipWithError("no off-screen OpenGL context");
    return;
  }
  editor.Render();  // the first frame loads fonts and the logo
  for (auto _ : state) {
    editor.UI().SetAllControlsDirty();
    editor.UI().Draw();
    glFinish();
  }
  state.SetLabel("60 Hz frame: 16.7 ms");
}

BENCHMARK(BM_EditorFrame)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::printf("One full editor frame, Mesa llvmpipe; a 60 Hz frame lasts %.1f ms.\n", kFrameBudgetMs);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
