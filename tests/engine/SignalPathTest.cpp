// The engine's signal path end to end: latency, normalisation, limiting, output
// volume, mono handling and block-length independence of the output.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "EngineFeeder.h"
#include "ReferenceMeasures.h"

namespace {

using orveltest::FeedEngine;
using orveltest::StereoSignal;

EngineSettings Neutral() {
  EngineSettings s;
  s.normalize = false;
  s.ceiling = 0.0f;
  return s;
}

StereoSignal Silence(double seconds, double fs) { return orveltest::Sine(-400.0, 1000.0, seconds, fs); }

TEST(SignalPath, AnImpulseComesOutExactlyTheReportedLatencyLater) {
  struct Case {
    double fs;
    int latency;  // oversampling 48, look-ahead 1.5 ms, true-peak guard 0.4 ms + 22
  };
  for (const auto [fs, latency] : {Case{44100.0, 153}, Case{48000.0, 161}, Case{88200.0, 237},
                                   Case{96000.0, 252}, Case{192000.0, 434}}) {
    EXPECT_EQ(LoudnessEngine::LatencyFor(fs), latency) << fs;
    LoudnessEngine engine;
    engine.Prepare(fs, 512);
    StereoSignal impulse = Silence(0.1, fs);
    constexpr int kAt = 1000;
    impulse.left[kAt] = 0.5f;
    impulse.right[kAt] = -0.5f;
    const StereoSignal out = FeedEngine(engine, impulse, 512, Neutral());
    const auto peakAt = [](const std::vector<float>& x) {
      return static_cast<int>(std::max_element(x.begin(), x.end(), [](float a, float b) {
                                return std::abs(a) < std::abs(b);
                              }) - x.begin());
    };
    const int expected = kAt + engine.LatencySamples();
    EXPECT_EQ(peakAt(out.left), expected) << fs;
    EXPECT_EQ(peakAt(out.right), expected) << fs;
    EXPECT_GT(out.left[expected], 0.45f) << fs;  // the filters round the impulse a little
    EXPECT_EQ(engine.LatencySamples(), latency) << fs;
  }
}

// Steady noise scaled to the given loudness (by libebur128).
StereoSignal SteadyNoise(double lufs, double seconds, double fs) {
  std::mt19937 random(123);
  std::normal_distribution<float> white(0.0f, 1.0f);
  StereoSignal s;
  const auto frames = static_cast<std::size_t>(seconds * fs);
  float lowL = 0.0f, lowR = 0.0f;
  for (std::size_t k = 0; k < frames; ++k) {
    lowL += 0.3f * (white(random) - lowL);
    lowR += 0.3f * (white(random) - lowR);
    s.left.push_back(lowL);
    s.right.push_back(lowR);
  }
  const auto gain = static_cast<float>(std::pow(10.0, (lufs - orveltest::ReferenceIntegrated(s, fs)) / 20.0));
  for (std::size_t k = 0; k < frames; ++k) {
    s.left[k] *= gain;
    s.right[k] *= gain;
  }
  return s;
}

TEST(SignalPath, ASteadyQuietSignalIsNormalisedToTheTargetWithinTheCeiling) {
  constexpr double kRate = 48000.0;
  const StereoSignal in = SteadyNoise(-30.0, 30.0, kRate);
  LoudnessEngine engine;
  engine.Prepare(kRate, 512);
  EngineSettings s;  // integrated mode, target -14, ceiling -0.3
  ASSERT_EQ(s.mode, kModeIntegrated);
  const StereoSignal out = FeedEngine(engine, in, 512, s);
  const double converged = orveltest::ReferenceIntegrated(out, kRate, static_cast<int>(15.0 * kRate));
  EXPECT_NEAR(converged, -14.0, 0.5);
  const double truePeak = orveltest::TruePeakDbfs(out, kRate);
  EXPECT_LE(truePeak, -0.3 + 0.1);
  std::printf("  output %.2f LUFS after convergence, true peak %.2f dBFS\n", converged, truePeak);
}

TEST(SignalPath, HugeOvershootsStayWithinTheCeilingAfterDownsampling) {
  constexpr double kRate = 44100.0;
  StereoSignal loud = orveltest::MusicLikeNoise(5.0, kRate, 8);
  for (auto* channel : {&loud.left, &loud.right})
    for (float& x : *channel) x *= 4000.0f;
  EngineSettings s = Neutral();
  s.inputGain = 24.0f;
  s.ceiling = -6.0f;
  LoudnessEngine engine;
  engine.Prepare(kRate, 1024);
  float deepest = 0.0f;
  const StereoSignal out = FeedEngine(engine, loud, 1024, s, 2, [&](int) {
    deepest = std::min(deepest, engine.Snapshot().limiterGrDb.load());
  });
  // Even a 90 dB overshoot, clipped at the 4x rate, leaves within the ceiling.
  EXPECT_LE(orveltest::TruePeakDbfs(out, kRate), -6.0 + 0.1);
  EXPECT_LE(orveltest::SamplePeakDbfs(out), -6.0 + 1e-5);
  EXPECT_EQ(deepest, -60.0f);  // the meter's floor
}

TEST(SignalPath, OutputVolumeNearOneIsExactAndHalfHalves) {
  const StereoSignal in = orveltest::MusicLikeNoise(1.0, 48000.0, 5);
  std::vector<StereoSignal> outs;
  for (const float volume : {1.0f, 0.9999f, 0.5f}) {
    LoudnessEngine engine;
    engine.Prepare(48000.0, 256);
    EngineSettings s = Neutral();
    s.outputVol = volume;
    outs.push_back(FeedEngine(engine, in, 256, s));
  }
  EXPECT_EQ(outs[1].left, outs[0].left);
  for (int k = 0; k < in.Frames(); ++k) ASSERT_EQ(outs[2].left[k], outs[0].left[k] * 0.5f) << k;
}

TEST(SignalPath, MonoProcessesAndMetersTheFirstChannelOnly) {
  StereoSignal in = orveltest::MusicLikeNoise(2.0, 48000.0, 6);
  LoudnessEngine mono, stereoEngine;
  mono.Prepare(48000.0, 512);
  stereoEngine.Prepare(48000.0, 512);
  EngineSettings s;
  s.compOn = true;
  const StereoSignal outMono = FeedEngine(mono, in, 512, s, 1);
  const MeterSnapshot& m = mono.Snapshot();
  EXPECT_EQ(m.peakInR.load(), m.peakInL.load());
  EXPECT_EQ(m.peakOutR.load(), m.peakOutL.load());
  // The same signal on both channels of a stereo stream reads 3 dB louder.
  StereoSignal dual = in;
  dual.right = dual.left;
  FeedEngine(stereoEngine, dual, 512, orveltest::MeasuringSettings());
  FeedEngine(mono, in, 512, orveltest::MeasuringSettings(), 1);
  EXPECT_NEAR(stereoEngine.Snapshot().momentary.load() - m.momentary.load(), 3.0103f, 0.01f);
  EXPECT_EQ(outMono.right, in.right);  // the caller's second channel is never written
}

TEST(SignalPath, OutputDoesNotDependOnTheBlockLength) {
  StereoSignal in = orveltest::MusicLikeNoise(4.0, 48000.0, 31);
  for (auto* channel : {&in.left, &in.right})
    for (float& x : *channel) x *= 4.0f;
  EngineSettings s = Neutral();
  s.compOn = true;
  s.compThresh = -30.0f;
  s.ceiling = -3.0f;  // the input gain stays 0 dB: its ramp spans one block by design
  std::vector<StereoSignal> outs;
  for (const int block : {1, 64, 4097, 10000}) {
    LoudnessEngine engine;
    engine.Prepare(48000.0, 10000);
    outs.push_back(FeedEngine(engine, in, block, s));
  }
  for (std::size_t i = 1; i < outs.size(); ++i) {
    EXPECT_EQ(outs[i].left, outs[0].left) << i;
    EXPECT_EQ(outs[i].right, outs[0].right) << i;
  }
}

}  // namespace

namespace {

TEST(SignalPath, PrepareRestartsEverythingLikeAFreshEngine) {
  const StereoSignal before = orveltest::MusicLikeNoise(3.0, 48000.0, 41);
  const StereoSignal after = orveltest::MusicLikeNoise(5.0, 48000.0, 42);
  EngineSettings s;
  s.compOn = true;
  s.mode = kModeShortC;
  LoudnessEngine used, fresh;
  used.Prepare(48000.0, 512);
  FeedEngine(used, before, 512, s);
  used.Prepare(48000.0, 512);
  fresh.Prepare(48000.0, 512);
  const StereoSignal outUsed = FeedEngine(used, after, 512, s);
  const StereoSignal outFresh = FeedEngine(fresh, after, 512, s);
  EXPECT_EQ(outUsed.left, outFresh.left);
  EXPECT_EQ(outUsed.right, outFresh.right);
  const MeterSnapshot& a = used.Snapshot();
  const MeterSnapshot& b = fresh.Snapshot();
  EXPECT_EQ(a.integrated.load(), b.integrated.load());
  EXPECT_EQ(a.lraOut.load(), b.lraOut.load());
  EXPECT_EQ(a.faderDb.load(), b.faderDb.load());
  for (int band = 0; band < kSpectrumBands; ++band) EXPECT_EQ(used.Spectrum()[band].load(), fresh.Spectrum()[band].load());
}

}  // namespace

namespace {

TEST(SignalPath, TheRiderGainMovesSmoothlyAcrossBlockBoundaries) {
  // A loud tone after silence: while its window fills, the rider cuts with a 5 ms
  // time constant, most of the way within one 512-frame block. The cut must be a
  // ramp, not a step at the block boundary.
  constexpr double kRate = 48000.0;
  StereoSignal in = Silence(0.5, kRate);
  in.Append(orveltest::Sine(-6.0, 1000.0, 1.0, kRate));
  EngineSettings s;
  s.mode = kModeMomentary;
  s.targetLufs = -30.0f;
  LoudnessEngine engine;
  engine.Prepare(kRate, 512);
  const StereoSignal out = FeedEngine(engine, in, 512, s);
  const int latency = engine.LatencySamples();
  double previous = 0.0, worst = 0.0, last = 0.0;
  // From 1 ms after the onset, once the oversampling filters have settled.
  for (int k = static_cast<int>(0.501 * kRate); k + latency < out.Frames(); ++k) {
    if (std::abs(in.left[k]) < 0.3f) continue;  // near the peaks only: the ratio is steady there
    const double gain = out.left[k + latency] / in.left[k];
    if (previous > 0.0) worst = std::max(worst, std::abs(gain / previous - 1.0));
    previous = last = gain;
  }
  EXPECT_LT(20.0 * std::log10(last), -15.0);  // the cut did happen
  EXPECT_LT(worst, 0.1);  // a step would change the gain by most of the 15 dB at once
}

}  // namespace
