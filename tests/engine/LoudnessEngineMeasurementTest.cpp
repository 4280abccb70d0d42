// Measurement behaviour of the whole engine: snapshot life cycle, windows,
// statistics from full windows only, bad input, block-size independence, resets.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AllocationCounter.h"
#include "EngineFeeder.h"
#include "WeightingFilters.h"

namespace {

using orveltest::FeedEngine;
using orveltest::MeasuringSettings;
using orveltest::StereoSignal;

constexpr double kRate = 48000.0;

struct Readings {
  float momentary, shortTerm, integrated, custom, lraIn, lraOut, peakInL, peakOutL;
  std::int64_t measured;
  bool operator==(const Readings&) const = default;
};

Readings Read(const LoudnessEngine& e) {
  const MeterSnapshot& s = e.Snapshot();
  return {s.momentary.load(), s.shortTerm.load(), s.integrated.load(), s.custom.load(), s.lraIn.load(),
          s.lraOut.load(), s.peakInL.load(), s.peakOutL.load(), s.measuredSamples.load()};
}

TEST(LoudnessEngine, FreshSnapshotAndWhatPrepareResets) {
  LoudnessEngine engine;
  const MeterSnapshot& s = engine.Snapshot();
  for (const auto* v : {&s.momentary, &s.shortTerm, &s.integrated, &s.custom, &s.peakInL, &s.peakInR, &s.peakOutL,
                        &s.peakOutR, &s.outputIntegrated})
    EXPECT_EQ(v->load(), -70.0f);
  for (const auto* v : {&s.faderDb, &s.lraIn, &s.lraOut, &s.limiterGrDb, &s.compGrDb}) EXPECT_EQ(v->load(), 0.0f);
  EXPECT_EQ(s.measuredSamples.load(), 0);
  EXPECT_EQ(s.blockCounter.load(), 0);
  for (const auto& cell : engine.Spectrum()) EXPECT_EQ(cell.load(), -100.0f);

  engine.Prepare(kRate, 1024);
  FeedEngine(engine, orveltest::Sine(-20.0, 1000.0, 4.0, kRate), 1024, MeasuringSettings());
  const Readings before = Read(engine);
  const std::int32_t blocks = s.blockCounter.load();
  ASSERT_GT(before.integrated, -70.0f);
  engine.Prepare(kRate, 1024);
  EXPECT_EQ(Read(engine), before);  // readings stay until processing writes them again
  EXPECT_EQ(s.blockCounter.load(), blocks);
  EXPECT_EQ(s.outputIntegrated.load(), -70.0f);
}

TEST(LoudnessEngine, CallsOutsideThePreconditionsChangeNothing) {
  LoudnessEngine engine;
  StereoSignal signal = orveltest::Sine(-10.0, 1000.0, 0.01, kRate);
  const StereoSignal original = signal;
  float* buffers[2] = {signal.left.data(), signal.right.data()};
  const EngineSettings settings;
  engine.Process(buffers, 2, 64, settings);  // not prepared
  engine.Prepare(kRate, 256);
  engine.Process(buffers, 2, 0, settings);
  engine.Process(buffers, 2, 257, settings);
  engine.Process(buffers, 0, 64, settings);
  EXPECT_EQ(engine.Snapshot().blockCounter.load(), 0);
  EXPECT_EQ(signal.left, original.left);
  EXPECT_EQ(signal.right, original.right);
}

TEST(LoudnessEngine, SilenceReadsExactlyTheFloor) {
  LoudnessEngine engine;
  engine.Prepare(kRate, 512);
  FeedEngine(engine, orveltest::Sine(-300.0, 1000.0, 4.0, kRate), 512, MeasuringSettings(kModeCustom));
  const Readings r = Read(engine);
  EXPECT_EQ(r.momentary, -70.0f);
  EXPECT_EQ(r.shortTerm, -70.0f);
  EXPECT_EQ(r.custom, -70.0f);
  EXPECT_EQ(r.integrated, -69.95f);  // silence counts at -70 once four values exist
  EXPECT_EQ(r.peakInL, -70.0f);
  EXPECT_EQ(r.measured, 0);
}

TEST(LoudnessEngine, RingLoudnessFloorsAndPartialFill) {
  ChannelRing ring;
  for (auto& r : ring) r.Assign(1000);
  EXPECT_EQ(LoudnessEngine::RingLoudness(ring, 2), -70.0);
  const auto quiet = static_cast<float>(std::sqrt(1e-9));
  for (int k = 0; k < 1000; ++k) ring[0].Push(&quiet, 1);
  EXPECT_NEAR(LoudnessEngine::RingLoudness(ring, 1), -90.691, 1e-4);
  const std::vector<float> halfFull = [] {
    std::vector<float> v(1000, 0.5f);
    std::fill_n(v.begin(), 500, 0.0f);
    return v;
  }();
  ring[0].Push(halfFull.data(), 1000);
  const double half = LoudnessEngine::RingLoudness(ring, 1);
  ring[0].Push(halfFull.data() + 500, 500);
  EXPECT_NEAR(LoudnessEngine::RingLoudness(ring, 1) - half, 3.0103, 1e-3);
}

// The custom window over the K-weighted input, computed directly.
double DirectCustomLoudness(const StereoSignal& in, int newest) {
  const Biquad shelf = DesignKShelf(kRate), highPass = DesignKHighPass(kRate);
  double sum = 0.0;
  for (const auto* channel : {&in.left, &in.right}) {
    BiquadState s1, s2;
    const int frames = static_cast<int>(channel->size());
    for (int k = 0; k < frames; ++k) {
      const auto y = static_cast<float>(BiquadStep(highPass, s2, BiquadStep(shelf, s1, (*channel)[k])));
      if (k >= frames - newest) sum += static_cast<double>(y) * y;
    }
  }
  return LoudnessEngine::LoudnessOfMeanSquare(sum / newest);
}

TEST(LoudnessEngine, CustomWindowLengthsMatchTheDirectSum) {
  const StereoSignal noise = orveltest::MusicLikeNoise(12.0, kRate, 3);
  struct Case {
    float customMs;
    int frames;
  };
  for (const Case c : {Case{10.0f, 480}, Case{1000.0f, 48000}, Case{10000.0f, 480000}, Case{25000.0f, 480000}}) {
    LoudnessEngine engine;
    engine.Prepare(kRate, 700);
    EngineSettings s = MeasuringSettings(kModeCustom);
    s.customMs = c.customMs;
    FeedEngine(engine, noise, 700, s);
    EXPECT_NEAR(engine.Snapshot().custom.load(), DirectCustomLoudness(noise, c.frames), 1e-4) << c.customMs;
  }
}

TEST(LoudnessEngine, SteadyToneAfterARestartShowsNoLoudnessRange) {
  // Only full windows enter the statistics: the filling windows after a restart
  // must not widen the range or pull the integrated value down.
  LoudnessEngine engine;
  engine.Prepare(kRate, 512);
  FeedEngine(engine, orveltest::Sine(-23.0, 1000.0, 20.0, kRate), 512, MeasuringSettings());
  EXPECT_EQ(engine.Snapshot().lraIn.load(), 0.0f);
  EXPECT_EQ(engine.Snapshot().lraOut.load(), 0.0f);
  EXPECT_NEAR(engine.Snapshot().integrated.load(), -23.05f, 1e-4);
}

TEST(LoudnessEngine, NonFiniteInputSamplesCountAsSilence) {
  StereoSignal clean = orveltest::MusicLikeNoise(6.0, kRate, 9);
  StereoSignal dirty = clean;
  const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity()};
  for (int k = 1000; k < clean.Frames(); k += 12345) {
    dirty.left[k] = bad[k % 3];
    dirty.right[k + 1] = bad[(k + 1) % 3];
    clean.left[k] = 0.0f;
    clean.right[k + 1] = 0.0f;
  }
  LoudnessEngine a, b;
  a.Prepare(kRate, 512);
  b.Prepare(kRate, 512);
  const StereoSignal outClean = FeedEngine(a, clean, 512, EngineSettings{});
  const StereoSignal outDirty = FeedEngine(b, dirty, 512, EngineSettings{});
  EXPECT_EQ(Read(a), Read(b));
  EXPECT_EQ(outClean.left, outDirty.left);
  EXPECT_EQ(outClean.right, outDirty.right);
}

TEST(LoudnessEngine, MeasurementsDoNotDependOnTheBlockLength) {
  const StereoSignal noise = orveltest::MusicLikeNoise(14.0, kRate, 21);
  const StereoSignal tail = orveltest::MusicLikeNoise(512.0 / kRate, kRate, 22);
  EngineSettings s = MeasuringSettings(kModeCustom);
  s.customMs = 2345.0f;
  std::vector<Readings> results;
  for (const int block : {1, 64, 4097, 10000, 20000}) {
    LoudnessEngine engine;
    engine.Prepare(kRate, 20000);
    FeedEngine(engine, noise, block, s);
    FeedEngine(engine, tail, 512, s);  // one common block ends with a display update for all
    results.push_back(Read(engine));
  }
  for (std::size_t i = 1; i < results.size(); ++i) {
    // Every 100 ms value enters the statistics at its own frame, whatever the block length.
    EXPECT_EQ(results[i].integrated, results[0].integrated) << i;
    EXPECT_EQ(results[i].lraIn, results[0].lraIn) << i;
    EXPECT_EQ(results[i].lraOut, results[0].lraOut) << i;
    EXPECT_NEAR(results[i].momentary, results[0].momentary, 1e-4) << i;
    EXPECT_NEAR(results[i].shortTerm, results[0].shortTerm, 1e-4) << i;
    EXPECT_NEAR(results[i].custom, results[0].custom, 1e-4) << i;
  }
  EXPECT_GT(results[0].lraIn, 1.0f);
}

TEST(LoudnessEngine, ResetRequestsRestartTheirMeasurements) {
  LoudnessEngine engine;
  engine.Prepare(kRate, 4800);
  const StereoSignal varying = orveltest::SineSequence({{-30.0, 10.0}, {-20.0, 10.0}}, 1000.0, kRate);
  FeedEngine(engine, varying, 4800, MeasuringSettings());
  const MeterSnapshot& s = engine.Snapshot();
  ASSERT_GT(s.lraIn.load(), 5.0f);
  ASSERT_GT(s.measuredSamples.load(), 0);

  engine.ResetIntegrated();
  engine.ResetLoudnessRange();
  EXPECT_EQ(s.integrated.load(), -70.0f);  // at once, before the next block
  EXPECT_EQ(s.measuredSamples.load(), 0);
  EXPECT_EQ(s.lraIn.load(), 0.0f);
  EXPECT_EQ(s.lraOut.load(), 0.0f);

  // Blocks of 100 ms: one tick each, at the block's end, after its display update.
  // A level rising 1 dB per block spreads the short-term values.
  for (int tick = 1; tick <= 10; ++tick) {
    FeedEngine(engine, orveltest::Sine(-20.0 + tick, 1000.0, 0.1, kRate), 4800, MeasuringSettings());
    if (tick <= 4) {
      EXPECT_EQ(s.integrated.load(), -70.0f) << tick;
    } else {
      EXPECT_GT(s.integrated.load(), -20.0f) << tick;
    }
    if (tick < 10) {
      EXPECT_EQ(s.lraIn.load(), 0.0f) << tick;
    } else {
      EXPECT_GT(s.lraIn.load(), 0.0f) << tick;
    }
  }
  EXPECT_EQ(s.measuredSamples.load(), 10 * 4800);
}

TEST(LoudnessEngine, InputGainRampsAcrossOneBlock) {
  LoudnessEngine engine;
  engine.Prepare(kRate, 100);
  StereoSignal ones;
  ones.left.assign(100, 0.5f);
  ones.right.assign(100, 0.5f);
  EngineSettings s = MeasuringSettings();
  s.inputGain = 6.0f;
  float* buffers[2] = {ones.left.data(), ones.right.data()};
  // The peak meter sees the ramped input: the last sample of the block has
  // 1 + (U - 1) * 99/100 of the gain.
  engine.Process(buffers, 2, 100, s);
  const double u = std::pow(10.0, 6.0 / 20.0);
  const double last = 0.5 * (1.0 + (u - 1.0) * 99.0 / 100.0);
  EXPECT_NEAR(engine.Snapshot().peakInL.load(), 20.0 * std::log10(last), 1e-4);
}

TEST(LoudnessEngine, ProcessDoesNotAllocateAndNeitherDoesARepeatedPrepare) {
  LoudnessEngine engine;
  engine.Prepare(kRate, 8192);
  StereoSignal noise = orveltest::MusicLikeNoise(2.0, kRate, 1);
  EngineSettings s;
  s.compOn = true;
  s.mode = kModeCustom;
  orveltest::AllocationScope scope;
  for (const int block : {64, 8192, 1, 511}) {
    for (int done = 0; done + block <= noise.Frames(); done += block) {
      float* buffers[2] = {noise.left.data() + done, noise.right.data() + done};
      s.customMs = static_cast<float>(10 + done % 5000);
      engine.Process(buffers, 2, block, s);
    }
  }
  engine.ResetIntegrated();
  engine.ResetLoudnessRange();
  engine.Prepare(kRate, 8192);
  engine.Prepare(44100.0, 4096);
  EXPECT_EQ(scope.Count(), 0);
}

}  // namespace
