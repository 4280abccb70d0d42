// The ceiling at the engine's output: its true peak, as a BS.1770 meter
// (libebur128) measures it, stays within the ceiling in every case that used to
// pass it: hard drive, the synthetic worst cases, the first block after Prepare,
// a lowered ceiling and changes of the channel count. 0.1 dB is allowed for the
// disagreement between two meters' interpolations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "EngineFeeder.h"
#include "ReferenceMeasures.h"

namespace {

using orveltest::SamplePeakDbfs;
using orveltest::StereoSignal;
using orveltest::TruePeakDbfs;

constexpr double kMeterTolerance = 0.1;  // dB
constexpr double kSampleTolerance = 1e-5;  // dB: float rounding of a sample at the ceiling

StereoSignal Generate(double fs, double seconds, const std::function<float(int, int)>& sample) {
  StereoSignal s;
  const int frames = static_cast<int>(fs * seconds);
  for (int k = 0; k < frames; ++k) {
    s.left.push_back(sample(0, k));
    s.right.push_back(sample(1, k));
  }
  return s;
}

StereoSignal Noise(double fs, double seconds, float amplitude, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(-amplitude, amplitude);
  return Generate(fs, seconds, [&](int, int) { return uniform(random); });
}

StereoSignal Square(double fs, double seconds, double hz) {
  return Generate(fs, seconds, [&](int, int k) { return std::fmod(k * hz / fs, 1.0) < 0.5 ? 1.0f : -1.0f; });
}

// Isolated full-scale impulses every 50 ms from the first frame on, alternating in sign.
StereoSignal Impulses(double fs, double seconds) {
  const int period = static_cast<int>(0.05 * fs);
  return Generate(fs, seconds, [&](int c, int k) {
    const int at = k - c * (period / 3);  // the channels' impulses apart
    return at >= 0 && at % period == 0 ? ((at / period) % 2 == 0 ? 1.0f : -1.0f) : 0.0f;
  });
}

// A sine at fs / divisor whose samples straddle every crest symmetrically, at full
// scale: its true peak lies between the samples, 1 / cos(pi / divisor) above them.
StereoSignal InterSamplePeaks(double fs, double seconds, int divisor) {
  const double step = 2.0 * std::numbers::pi / divisor;
  const double scale = 1.0 / std::cos(step / 2.0);
  return Generate(fs, seconds, [&](int, int k) { return static_cast<float>(scale * std::cos(step * (k + 0.5))); });
}

EngineSettings Driven(float driveDb, float ceilingDb) {
  EngineSettings s;
  s.normalize = false;
  s.inputGain = driveDb;
  s.ceiling = ceilingDb;
  return s;
}

void ExpectWithinCeiling(const StereoSignal& out, double fs, double ceilingDb, int begin = 0) {
  EXPECT_LE(TruePeakDbfs(out, fs, begin), ceilingDb + kMeterTolerance);
  EXPECT_LE(SamplePeakDbfs(out, begin), ceilingDb + kSampleTolerance);
}

TEST(OutputCeiling, HoldsForHardDriveAndTheWorstCasesAtEveryRate) {
  struct Case {
    const char* name;
    std::function<StereoSignal(double)> make;
  };
  const Case cases[] = {
      {"noise", [](double fs) { return Noise(fs, 0.25, 1.0f, 3); }},
      {"square 1 kHz", [](double fs) { return Square(fs, 0.25, 1000.0); }},
      {"square fs/8", [](double fs) { return Square(fs, 0.25, fs / 8.0); }},
      {"impulses", [](double fs) { return Impulses(fs, 0.25); }},
      {"peaks between samples at fs/4", [](double fs) { return InterSamplePeaks(fs, 0.25, 4); }},
      {"peaks between samples at fs/6", [](double fs) { return InterSamplePeaks(fs, 0.25, 6); }},
  };
  LoudnessEngine engine;  // prepared afresh for every case
  for (const double fs : {44100.0, 96000.0, 192000.0}) {
    for (const Case& c : cases) {
      const StereoSignal in = c.make(fs);
      for (const float drive : {0.0f, 12.0f, 24.0f}) {
        SCOPED_TRACE(testing::Message() << c.name << " at " << fs << " Hz, driven " << drive << " dB");
        engine.Prepare(fs, 512);
        ExpectWithinCeiling(orveltest::FeedEngine(engine, in, 512, Driven(drive, -1.0f)), fs, -1.0);
      }
    }
  }
}

TEST(OutputCeiling, HoldsFromTheFirstBlockAfterPrepareEvenAtTheInputBound) {
  // The engine bounds its input at 1e6 (+120 dBFS); the limiter starts from unity gain.
  for (const double fs : {44100.0, 96000.0, 192000.0}) {
    for (const float ceiling : {0.0f, -6.0f}) {
      SCOPED_TRACE(testing::Message() << fs << " Hz, ceiling " << ceiling);
      LoudnessEngine engine;
      engine.Prepare(fs, 512);
      EngineSettings s = Driven(0.0f, ceiling);
      s.normalize = true;
      ExpectWithinCeiling(orveltest::FeedEngine(engine, Noise(fs, 0.2, 1e6f, 8), 512, s), fs, ceiling);
    }
  }
}

TEST(OutputCeiling, TheRidersBoostIsLimitedLikeTheInputGain) {
  for (const double fs : {44100.0, 96000.0, 192000.0}) {
    SCOPED_TRACE(fs);
    EngineSettings s;  // normalising towards a loud target: the rider boosts up to 24 dB
    s.mode = kModeMomentary;
    s.targetLufs = 0.0f;
    s.ceiling = -1.0f;
    LoudnessEngine engine;
    engine.Prepare(fs, 512);
    float deepest = 0.0f;
    const StereoSignal out = orveltest::FeedEngine(engine, orveltest::MusicLikeNoise(3.0, fs, 12), 512, s, 2,
                                                   [&](int) { deepest = std::min(deepest, engine.Snapshot().limiterGrDb.load()); });
    ExpectWithinCeiling(out, fs, -1.0);
    EXPECT_LT(deepest, -3.0f);  // the limiter had work to do
  }
}

TEST(OutputCeiling, ALoweredCeilingHoldsFromTheBlockThatBringsIt) {
  for (const double fs : {44100.0, 96000.0, 192000.0}) {
    SCOPED_TRACE(fs);
    const StereoSignal in = Noise(fs, 0.5, 2.0f, 5);
    const int changeAt = in.Frames() / 2 / 512 * 512;
    LoudnessEngine engine;
    engine.Prepare(fs, 512);
    StereoSignal out = in;
    for (int done = 0; done < in.Frames(); done += 512) {
      const int n = std::min(512, in.Frames() - done);
      float* buffers[2] = {out.left.data() + done, out.right.data() + done};
      engine.Process(buffers, 2, n, Driven(0.0f, done < changeAt ? 0.0f : -6.0f));
    }
    ExpectWithinCeiling(out, fs, 0.0);
    ExpectWithinCeiling(out, fs, -6.0, changeAt);
  }
}

TEST(OutputCeiling, ChangesOfTheChannelCountNeverLetUnlimitedAudioOut) {
  // The plug-in takes the channel count from each call: a mono block carries a copy
  // of its channel in the second buffer, and its output goes to both outputs.
  constexpr double kRate = 48000.0;
  constexpr int kBlock = 512;
  const std::vector<std::vector<int>> sequences = {{2, 2, 1, 2}, {2, 1, 2, 1, 2}, {1, 1, 2, 2, 1, 2}};
  for (const std::vector<int>& counts : sequences) {
    SCOPED_TRACE(testing::Message() << "sequence of " << counts.size());
    const StereoSignal in = Noise(kRate, 1.0, 4.0f, 21);  // +12 dBFS
    LoudnessEngine engine;
    engine.Prepare(kRate, kBlock);
    const EngineSettings s;  // ceiling -0.3 dBFS
    StereoSignal out = in;
    bool mono = false;  // the previous block was mono
    for (int done = 0, block = 0; done < in.Frames(); done += kBlock, ++block) {
      const int n = std::min(kBlock, in.Frames() - done);
      const int channels = counts[static_cast<std::size_t>(block) % counts.size()];
      float* buffers[2] = {out.left.data() + done, out.right.data() + done};
      if (channels == 1) std::copy_n(buffers[0], n, buffers[1]);
      engine.Process(buffers, channels, n, s);
      // The limiter path runs a mono block's processed channel through both channels'
      // histories: once the stereo past has left them, both buffers hold the same output.
      if (channels == 1 && mono) {
        EXPECT_TRUE(std::equal(buffers[0], buffers[0] + n, buffers[1])) << "block " << block;
      }
      mono = channels == 1;
    }
    ExpectWithinCeiling(out, kRate, -0.3);
  }
}

}  // namespace
