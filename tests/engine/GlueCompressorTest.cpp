#include "GlueCompressor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr double kFs = 48000.0;
constexpr double kThreshold = -20.0;

float DbToAmplitude(double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }

// Two channel buffers with the pointer array the compressor takes.
struct Stereo {
  std::vector<float> l, r;
  std::array<float*, 2> ptrs{};

  static Stereo Constant(int n, float left, float right) {
    const auto size = static_cast<std::size_t>(n);
    return {std::vector<float>(size, left), std::vector<float>(size, right)};
  }
  float* const* Ptrs() {
    ptrs = {l.data(), r.data()};
    return ptrs.data();
  }
};

// Runs `frames` of constant stereo DC through the compressor in 480-frame
// chunks; returns the applied gain (dB) of the last frame and the smallest
// return value seen.
struct DcRun {
  double lastGainDb;
  double minResult;
};
DcRun RunDc(GlueCompressor& comp, float level, int frames, double ratio, double attackMs,
            double releaseMs) {
  DcRun run{0.0, 0.0};
  for (int done = 0; done < frames; done += 480) {
    auto s = Stereo::Constant(480, level, level);
    const double result = comp.Process(s.Ptrs(), 2, 480, kThreshold, ratio, attackMs, releaseMs);
    run.minResult = std::min(run.minResult, result);
    run.lastGainDb = 20.0 * std::log10(static_cast<double>(s.l.back() / level));
  }
  return run;
}

TEST(GlueCompressor, StaticCurveFollowsTheSoftKnee) {
  struct Case {
    double overshootDb, ratio, expectedDb;
  };
  const Case cases[] = {
      {-10.0, 4.0, 0.0},       {-3.0, 4.0, 0.0},          // below and at the knee's lower end
      {3.0, 4.0, -2.25},       {10.0, 4.0, -7.5},         // straight part: (1/ratio - 1) * d
      {0.0, 4.0, -0.5625},     {1.0, 2.0, -16.0 / 24.0},  // inside: slope * (d + 3)^2 / 12
      {-2.0, 8.0, -0.875 / 12.0}, {3.0, 2.0, -1.5},
      {20.0, 1.0, 0.0},                                   // ratio 1 never reduces
  };
  for (const auto& c : cases)
    EXPECT_NEAR(GlueStaticGainDb(c.overshootDb, 1.0 / c.ratio - 1.0), c.expectedDb, 1e-12)
        << "d " << c.overshootDb << " ratio " << c.ratio;

  // Value and slope are continuous at both ends of the knee.
  const double slope = 1.0 / 4.0 - 1.0;
  const double h = 1e-6;
  for (double edge : {-3.0, 3.0}) {
    EXPECT_NEAR(GlueStaticGainDb(edge - h, slope), GlueStaticGainDb(edge + h, slope), 1e-5);
    const double below = (GlueStaticGainDb(edge, slope) - GlueStaticGainDb(edge - h, slope)) / h;
    const double above = (GlueStaticGainDb(edge + h, slope) - GlueStaticGainDb(edge, slope)) / h;
    EXPECT_NEAR(below, above, 1e-5) << "edge " << edge;
  }
}

TEST(GlueCompressor, EnvelopeRisesWithAttackAndFallsWithReleaseTimeConstant) {
  struct Case {
    double fs, attackMs, releaseMs;
  };
  for (const Case c : {Case{48000.0, 10.0, 100.0}, Case{44100.0, 20.0, 500.0}}) {
    GlueCompressor comp;
    comp.Prepare(c.fs);
    const float level = DbToAmplitude(-10.0);
    const double v = 20.0 * std::log10(static_cast<double>(level));
    const int attackFrames = static_cast<int>(c.fs * c.attackMs / 1000.0);
    auto loud = Stereo::Constant(attackFrames, level, 0.0f);
    comp.Process(loud.Ptrs(), 2, attackFrames, kThreshold, 2.0, c.attackMs, c.releaseMs);
    EXPECT_NEAR(comp.EnvDb(), v + (-120.0 - v) / std::exp(1.0), 1e-9) << c.fs;

    RunDc(comp, level, static_cast<int>(c.fs), 2.0, c.attackMs, c.releaseMs);
    const double settled = comp.EnvDb();
    EXPECT_NEAR(settled, v, 1e-9);
    const int releaseFrames = static_cast<int>(c.fs * c.releaseMs / 1000.0);
    auto silent = Stereo::Constant(releaseFrames, 0.0f, 0.0f);
    comp.Process(silent.Ptrs(), 2, releaseFrames, kThreshold, 2.0, c.attackMs, c.releaseMs);
    EXPECT_NEAR(comp.EnvDb(), -120.0 + (settled + 120.0) / std::exp(1.0), 1e-9) << c.fs;
  }
}

TEST(GlueCompressor, SteadyOvershootIsReducedThenGivenBackSoTheLevelReturns) {
  GlueCompressor comp;
  comp.Prepare(kFs);
  const float loud = DbToAmplitude(kThreshold + 10.0);

  // Right after the attack most of the static reduction is applied...
  const DcRun early = RunDc(comp, loud, 960, 2.0, 1.0, 50.0);
  EXPECT_LT(early.lastGainDb, -3.5);
  EXPECT_NEAR(early.minResult, -5.0, 1e-3);

  // ...then the 300 ms average catches up: the reduction stays -5 dB while the
  // applied gain returns to 0 dB.
  const DcRun settled = RunDc(comp, loud, 10 * 48000, 2.0, 1.0, 50.0);
  EXPECT_NEAR(settled.minResult, -5.0, 1e-3);
  EXPECT_NEAR(comp.AvgGrDb(), -5.0, 1e-3);
  EXPECT_NEAR(settled.lastGainDb, 0.0, 1e-4);

  // Falling below the knee gives the former reduction back as a boost that
  // decays to 0 dB with the average.
  const float quiet = DbToAmplitude(kThreshold - 20.0);
  double peakBoostDb = 0.0;
  for (int k = 0; k < 20; ++k)
    peakBoostDb = std::max(peakBoostDb, RunDc(comp, quiet, 480, 2.0, 1.0, 50.0).lastGainDb);
  EXPECT_GT(peakBoostDb, 3.0);
  EXPECT_LE(peakBoostDb, 5.0 + 1e-6);
  const DcRun after = RunDc(comp, quiet, 10 * 48000, 2.0, 1.0, 50.0);
  EXPECT_EQ(after.minResult, 0.0);
  EXPECT_NEAR(after.lastGainDb, 0.0, 1e-4);
}

TEST(GlueCompressor, RatioOnePassesUnchangedOnceTheAverageHasReturned) {
  GlueCompressor comp;
  comp.Prepare(kFs);
  const float loud = DbToAmplitude(kThreshold + 12.0);
  RunDc(comp, loud, 48000, 4.0, 5.0, 100.0);
  ASSERT_LT(comp.AvgGrDb(), -5.0);

  const DcRun givingBack = RunDc(comp, loud, 4800, 1.0, 5.0, 100.0);
  EXPECT_EQ(givingBack.minResult, 0.0);
  EXPECT_GT(givingBack.lastGainDb, 1.0);

  RunDc(comp, loud, 20 * 48000, 1.0, 5.0, 100.0);
  std::vector<float> left(4096), right(4096);
  for (std::size_t i = 0; i < left.size(); ++i) {
    left[i] = std::sin(0.01f * static_cast<float>(i));
    right[i] = 0.5f * left[i];
  }
  Stereo s{left, right};
  EXPECT_EQ(comp.Process(s.Ptrs(), 2, 4096, kThreshold, 1.0, 5.0, 100.0), 0.0);
  EXPECT_EQ(s.l, left);
  EXPECT_EQ(s.r, right);
}

TEST(GlueCompressor, ChannelCountDecidesWhatIsDetectedAndCompressed) {
  struct Case {
    const char* what;
    int channels;
    float ch0, ch1;
    bool ch0Reduced, ch1Reduced;
  };
  const float loud = DbToAmplitude(0.0);
  const float quiet = DbToAmplitude(-60.0);
  const Case cases[] = {
      {"mono compresses channel 0 only", 1, loud, loud, true, false},
      {"mono ignores channel 1 in the detector", 1, quiet, loud, false, false},
      {"stereo detects the louder channel and gains both", 2, quiet, loud, true, true},
  };
  for (const auto& c : cases) {
    GlueCompressor comp;
    comp.Prepare(kFs);
    auto s = Stereo::Constant(2400, c.ch0, c.ch1);
    comp.Process(s.Ptrs(), c.channels, 2400, kThreshold, 4.0, 1.0, 100.0);
    EXPECT_EQ(s.l.back() < c.ch0, c.ch0Reduced) << c.what;
    EXPECT_EQ(s.r.back() < c.ch1, c.ch1Reduced) << c.what;
    if (!c.ch0Reduced) {
      EXPECT_EQ(s.l, std::vector<float>(s.l.size(), c.ch0)) << c.what;
    }
    if (!c.ch1Reduced) {
      EXPECT_EQ(s.r, std::vector<float>(s.r.size(), c.ch1)) << c.what;
    }
  }
}

TEST(GlueCompressor, EmptyCallReturnsZeroAndChangesNothing) {
  GlueCompressor comp;
  comp.Prepare(kFs);
  RunDc(comp, DbToAmplitude(0.0), 4800, 4.0, 5.0, 100.0);
  const double env = comp.EnvDb();
  const double avg = comp.AvgGrDb();
  ASSERT_LT(avg, 0.0);
  for (int n : {0, -1}) {
    auto s = Stereo::Constant(8, 1.0f, 1.0f);
    EXPECT_EQ(comp.Process(s.Ptrs(), 2, n, kThreshold, 4.0, 5.0, 100.0), 0.0);
    EXPECT_EQ(comp.EnvDb(), env);
    EXPECT_EQ(comp.AvgGrDb(), avg);
    EXPECT_EQ(s.l, std::vector<float>(8, 1.0f));
  }
}

TEST(GlueCompressor, PrepareRestartsFromSilence) {
  GlueCompressor comp;
  EXPECT_EQ(comp.EnvDb(), -120.0);
  EXPECT_EQ(comp.AvgGrDb(), 0.0);
  RunDc(comp, 1.0f, 4800, 4.0, 5.0, 100.0);
  comp.Prepare(44100.0);
  EXPECT_EQ(comp.EnvDb(), -120.0);
  EXPECT_EQ(comp.AvgGrDb(), 0.0);
}

TEST(GlueCompressor, ChunkSplitDoesNotChangeTheOutput) {
  constexpr int kFrames = 20000;
  auto whole = Stereo::Constant(kFrames, 0.0f, 0.0f);
  std::uint32_t seed = 12345u;
  for (std::size_t i = 0; i < whole.l.size(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    const float noise = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    const float burst = (i / 3000) % 2 == 0 ? 0.9f : 0.02f;  // loud and quiet stretches
    whole.l[i] = burst * std::sin(0.05f * static_cast<float>(i)) + 0.05f * noise;
    whole.r[i] = 0.7f * whole.l[i] - 0.02f * noise;
  }
  Stereo split = whole;

  GlueCompressor a;
  GlueCompressor b;
  a.Prepare(kFs);
  b.Prepare(kFs);
  const double wholeResult = a.Process(whole.Ptrs(), 2, kFrames, -30.0, 3.0, 2.0, 80.0);
  double splitResult = 0.0;
  int done = 0;
  for (int chunk : {1, 64, 4097, 10000, kFrames}) {
    const int n = std::min(chunk, kFrames - done);
    float* ptrs[2] = {split.l.data() + done, split.r.data() + done};
    splitResult = std::min(splitResult, b.Process(ptrs, 2, n, -30.0, 3.0, 2.0, 80.0));
    done += n;
  }
  ASSERT_EQ(done, kFrames);
  EXPECT_LT(wholeResult, -5.0);
  EXPECT_EQ(splitResult, wholeResult);
  EXPECT_EQ(split.l, whole.l);
  EXPECT_EQ(split.r, whole.r);
  EXPECT_EQ(b.EnvDb(), a.EnvDb());
  EXPECT_EQ(b.AvgGrDb(), a.AvgGrDb());
}

// The compressor's algorithm written plainly, every coefficient computed for every
// call from the call's settings.
struct ReferenceCompressor {
  double env = -120.0, avg = 0.0;
  void Run(std::vector<float>& l, std::vector<float>& r, int begin, int n, double threshold, double ratio,
           double attackMs, double releaseMs) {
    const double a = std::exp(-1.0 / (kFs * attackMs / 1000.0));
    const double rel = std::exp(-1.0 / (kFs * releaseMs / 1000.0));
    const double l300 = std::exp(-1.0 / (kFs * 0.3));
    for (int i = begin; i < begin + n; ++i) {
      const double x = std::max(std::fabs(l[i]), std::fabs(r[i]));
      const double v = x > 1e-12 ? 20.0 * std::log10(x) : -120.0;
      const double w = v > env ? a : rel;
      env = (1.0 - w) * v + env * w;
      const double gr = GlueStaticGainDb(env - threshold, 1.0 / ratio - 1.0);
      avg = (1.0 - l300) * gr + l300 * avg;
      const double g = std::pow(10.0, (gr - avg) / 20.0);
      l[i] = static_cast<float>(l[i] * g);
      r[i] = static_cast<float>(r[i] * g);
    }
  }
};

TEST(GlueCompressor, SettingsChangedBetweenCallsTakeEffectAtTheNextCall) {
  constexpr int kChunk = 480;
  auto in = Stereo::Constant(40 * kChunk, 0.0f, 0.0f);
  for (std::size_t i = 0; i < in.l.size(); ++i) {
    const float burst = (i / 2400) % 2 == 0 ? 0.9f : 0.05f;
    in.l[i] = burst * std::sin(0.03f * static_cast<float>(i));
    in.r[i] = 0.5f * in.l[i];
  }
  struct Times {
    double ratio, attackMs, releaseMs;
  };
  const Times settings[] = {{3.0, 1.0, 1000.0}, {3.0, 100.0, 1000.0}, {8.0, 100.0, 10.0}, {2.0, 1.0, 10.0}};
  Stereo out = in;
  GlueCompressor comp;
  comp.Prepare(kFs);
  ReferenceCompressor reference;
  for (int chunk = 0; chunk < 40; ++chunk) {
    const Times& t = settings[(chunk / 3) % 4];  // each setting for three calls in a row
    float* ptrs[2] = {out.l.data() + chunk * kChunk, out.r.data() + chunk * kChunk};
    comp.Process(ptrs, 2, kChunk, kThreshold, t.ratio, t.attackMs, t.releaseMs);
    reference.Run(in.l, in.r, chunk * kChunk, kChunk, kThreshold, t.ratio, t.attackMs, t.releaseMs);
  }
  for (std::size_t i = 0; i < in.l.size(); ++i) {
    ASSERT_NEAR(out.l[i], in.l[i], 1e-6f) << i;
    ASSERT_NEAR(out.r[i], in.r[i], 1e-6f) << i;
  }
}

}  // namespace
