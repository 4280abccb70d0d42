// Throughput of the whole engine against libebur128 (momentary, short-term,
// integrated, loudness range and true peak) on the same music-like signal.
// Prints multiples of real time and the ratio engine / libebur128.
#include <benchmark/benchmark.h>
#include <ebur128.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "LoudnessEngine.h"
#include "Signals.h"

namespace {

constexpr double kRate = 48000.0;
constexpr double kSeconds = 20.0;

const orveltest::StereoSignal& Music() {
  static const orveltest::StereoSignal music = orveltest::MusicLikeNoise(kSeconds, kRate, 2024);
  return music;
}

void ReportRealTime(benchmark::State& state, std::int64_t frames) {
  state.counters["x_realtime"] =
      benchmark::Counter(static_cast<double>(frames) / kRate, benchmark::Counter::kIsRate);
}

// args: block length, mode
void BM_Engine(benchmark::State& state) {
  const int block = static_cast<int>(state.range(0));
  EngineSettings settings;
  settings.mode = static_cast<std::int32_t>(state.range(1));
  settings.customMs = 10000.0f;
  settings.compOn = true;
  const auto& music = Music();
  orveltest::StereoSignal work = music;
  LoudnessEngine engine;
  engine.Prepare(kRate, 8192);
  std::int64_t frames = 0;
  for (auto _ : state) {
    for (int done = 0; done + block <= music.Frames(); done += block) {
      std::copy_n(music.left.data() + done, block, work.left.data());
      std::copy_n(music.right.data() + done, block, work.right.data());
      float* buffers[2] = {work.left.data(), work.right.data()};
      engine.Process(buffers, 2, block, settings);
      frames += block;
    }
    benchmark::DoNotOptimize(engine.Snapshot().integrated.load());
  }
  ReportRealTime(state, frames);
}

// args: block length, whether to read momentary and short-term loudness every
// 512 frames (as often as the engine publishes them)
void BM_Libebur128(benchmark::State& state) {
  const int block = static_cast<int>(state.range(0));
  const bool queries = state.range(1) != 0;
  const auto& music = Music();
  std::vector<float> interleaved(2 * static_cast<std::size_t>(music.Frames()));
  for (int k = 0; k < music.Frames(); ++k) {
    interleaved[2 * k] = music.left[k];
    interleaved[2 * k + 1] = music.right[k];
  }
  std::int64_t frames = 0;
  for (auto _ : state) {
    ebur128_state* meter = ebur128_init(2, static_cast<unsigned long>(kRate),
                                        EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I | EBUR128_MODE_LRA |
                                            EBUR128_MODE_TRUE_PEAK);
    double value = 0.0;
    int sinceQuery = 0;
    for (int done = 0; done + block <= music.Frames(); done += block) {
      ebur128_add_frames_float(meter, interleaved.data() + 2 * done, static_cast<std::size_t>(block));
      sinceQuery += block;
      if (queries && sinceQuery >= 512) {
        sinceQuery = 0;
        ebur128_loudness_momentary(meter, &value);
        ebur128_loudness_shortterm(meter, &value);
      }
      frames += block;
    }
    ebur128_loudness_global(meter, &value);
    ebur128_loudness_range(meter, &value);
    benchmark::DoNotOptimize(value);
    ebur128_destroy(&meter);
  }
  ReportRealTime(state, frames);
}

BENCHMARK(BM_Engine)
    ->ArgNames({"block", "mode"})
    ->Args({64, kModeIntegrated})
    ->Args({512, kModeIntegrated})
    ->Args({64, kModeCustom})
    ->Args({512, kModeCustom})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Libebur128)
    ->ArgNames({"block", "queries"})
    ->Args({64, 0})
    ->Args({512, 0})
    ->Args({64, 1})
    ->Args({512, 1})
    ->Unit(benchmark::kMillisecond);

// Collects the real-time factors to print the ratios after the run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions, the median stands for the benchmark.
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      const auto counter = run.counters.find("x_realtime");
      if (counter == run.counters.end()) continue;
      const std::string name = run.run_name.str();
      if (median || !mFactors.contains(name)) mFactors[name] = counter->second.value;
      if (median) mMedians.insert(name);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintSummary() const {
    std::printf("\nThroughput (multiples of real time, 48 kHz stereo, one core%s):\n",
                mMedians.empty() ? "" : ", medians of the repetitions");
    for (const auto& [name, factor] : mFactors) std::printf("  %-45s %8.1fx\n", name.c_str(), factor);
    std::printf("\nRatio engine / libebur128 (M|S|I|LRA|TRUE_PEAK), same block length,\n"
                "against libebur128 without and with readings every 512 frames:\n");
    for (const auto& [name, factor] : mFactors) {
      if (name.rfind("BM_Engine", 0) != 0) continue;
      const std::size_t at = name.find("block:") + 6;
      const std::string block = name.substr(at, name.find('/', at) - at);
      const auto plain = mFactors.find("BM_Libebur128/block:" + block + "/queries:0");
      const auto reading = mFactors.find("BM_Libebur128/block:" + block + "/queries:1");
      if (plain != mFactors.end() && reading != mFactors.end())
        std::printf("  %-45s %8.2f %8.2f\n", name.c_str(), factor / plain->second, factor / reading->second);
    }
  }

 private:
  std::map<std::string, double> mFactors;
  std::set<std::string> mMedians;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
