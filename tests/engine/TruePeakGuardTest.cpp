#include "TruePeakGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "ChunkedRun.h"
#include "ReferenceMeasures.h"

namespace {

constexpr double kRate = 48000.0;

using orveltest::Stereo;

Stereo Noise(int n, float amplitude, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(-amplitude, amplitude);
  Stereo s;
  for (auto& channel : s)
    for (int k = 0; k < n; ++k) channel.push_back(uniform(random));
  return s;
}

// Runs `io` through the guard in place, in chunks taken in turn from `sizes`; returns
// the smallest gain over all calls.
double Guard(TruePeakGuard& guard, Stereo& io, const std::vector<int>& sizes) {
  return orveltest::RunInChunks(io, sizes, [&](float* const* buffers, int n) { return guard.Process(buffers, 2, n); });
}

orveltest::StereoSignal AsSignal(const Stereo& s, int begin = 0) {
  orveltest::StereoSignal out;
  out.left.assign(s[0].begin() + begin, s[0].end());
  out.right.assign(s[1].begin() + begin, s[1].end());
  return out;
}

// The guard written plainly, in double precision: each interval's true-peak estimate
// from its sample and three interpolations summed straight from their kernels, the
// smallest allowed gain over the newest Latency() + 1 intervals by a direct scan, the
// release, the ramp as a plain average of the newest released values, the delay.
struct ReferenceGuard {
  static constexpr int kHalf = TruePeakGuard::kHalfSpan;

  ReferenceGuard(double rate, double ceilingLinear)
      : ceiling(ceilingLinear),
        ramp(std::max(1, static_cast<int>(rate * 0.0004))),
        delay(ramp + 2 * kHalf - 2),
        release(1.0 - std::exp(-1.0 / (rate * 0.05))) {}

  static double Sinc(double x) { return x == 0.0 ? 1.0 : std::sin(std::numbers::pi * x) / (std::numbers::pi * x); }
  static double BesselI0(double x) {
    double sum = 1.0, term = 1.0;
    for (int k = 1; k < 40; ++k) {
      term *= (x / (2.0 * k)) * (x / (2.0 * k));
      sum += term;
    }
    return sum;
  }
  // A Kaiser-windowed sinc over kHalf samples either side, its weights summing to 1.
  static double Flat(double x) {
    const double r = x / kHalf;
    return Sinc(x) * BesselI0(5.0 * std::sqrt(std::max(0.0, 1.0 - r * r))) / BesselI0(5.0);
  }
  // A Hann-windowed sinc over `reach` samples either side, as BS.1770 meters use.
  static double Meter(double x, int reach) { return Sinc(x) * 0.5 * (1.0 + std::cos(std::numbers::pi * x / reach)); }

  // The value at m + f from the samples m - reach + 1 .. m + reach (zero before the first).
  template <class Kernel>
  static double Interpolate(const std::vector<float>& x, int m, double f, int reach, bool unitGain, Kernel kernel) {
    double value = 0.0, weights = 0.0;
    for (int t = 1 - reach; t <= reach; ++t) {
      const double w = kernel(t - f);
      weights += w;
      if (m + t >= 0) value += w * x[static_cast<std::size_t>(m + t)];
    }
    return unitGain ? value / weights : value;
  }

  // The largest estimate over the channels for the interval from sample m to m + 1.
  static double Peak(const Stereo& io, int m) {
    double peak = 0.0;
    for (const std::vector<float>& x : io) {
      if (m >= 0) peak = std::max(peak, std::fabs(static_cast<double>(x[static_cast<std::size_t>(m)])));
      for (double f : {0.25, 0.5, 0.75}) {
        peak = std::max(peak, std::fabs(Interpolate(x, m, f, kHalf, true, Flat)));
        peak = std::max(peak, std::fabs(Interpolate(x, m, f, 6, false, [](double d) { return Meter(d, 6); })));
      }
      peak = std::max(peak, std::fabs(Interpolate(x, m, 0.5, 12, false, [](double d) { return Meter(d, 12); })));
    }
    return peak;
  }

  // Guards the whole signal in place; returns the smallest gain.
  double Run(Stereo& io) const {
    const int n = static_cast<int>(io[0].size());
    const Stereo in = io;
    std::vector<double> allowed, released;
    double gain = 1.0 / ceiling, smallest = 1.0;
    for (int i = 0; i < n; ++i) {
      // New sample i completes the window of the interval that starts kHalf samples earlier.
      allowed.push_back(1.0 / std::max(ceiling, Peak(in, i - kHalf)));
      double held = 1.0 / ceiling;  // what the intervals before the first sample allow
      for (int j = i - delay; j <= i; ++j)
        if (j >= 0) held = std::min(held, allowed[static_cast<std::size_t>(j)]);
      gain = held < gain ? held : gain + (held - gain) * release;
      released.push_back(gain);
      double sum = 0.0;
      for (int j = i - ramp + 1; j <= i; ++j) sum += j >= 0 ? released[static_cast<std::size_t>(j)] : 1.0 / ceiling;
      const double wanted = ceiling * sum / ramp;
      const double applied = wanted < 1.0 - 1e-9 ? wanted : 1.0;
      smallest = std::min(smallest, applied);
      for (int c = 0; c < 2; ++c) {
        const double delayed = i >= delay ? in[c][static_cast<std::size_t>(i - delay)] : 0.0;
        io[c][static_cast<std::size_t>(i)] = static_cast<float>(delayed * applied);
      }
    }
    return smallest;
  }

  double ceiling;
  int ramp, delay;
  double release;
};

TEST(TruePeakGuard, LatencyIsTheRampOf400MicrosecondsPlusTheInterpolationsReach) {
  struct Case {
    double rate;
    int latency;
  };
  for (const Case& c : {Case{8000, 25}, Case{44100, 39}, Case{48000, 41}, Case{96000, 60}, Case{192000, 98}}) {
    TruePeakGuard guard;
    guard.Prepare(c.rate, 1.0, 2);
    EXPECT_EQ(guard.Latency(), c.latency) << c.rate;
    EXPECT_EQ(TruePeakGuard::LatencyFor(c.rate), c.latency) << c.rate;
  }
}

TEST(TruePeakGuard, BelowTheCeilingTheSignalPassesBitForBitLaterByTheLatency) {
  TruePeakGuard guard;
  guard.Prepare(kRate, 0.9, 2);
  const int latency = guard.Latency();
  const Stereo in = Noise(5000, 0.3f, 1);  // true peaks below 0.7
  Stereo out = in;
  EXPECT_EQ(Guard(guard, out, {5000}), 1.0);
  for (int c = 0; c < 2; ++c) {
    for (int k = 0; k < latency; ++k) ASSERT_EQ(out[c][k], 0.0f) << k;
    for (std::size_t k = latency; k < out[c].size(); ++k) ASSERT_EQ(out[c][k], in[c][k - latency]) << k;
  }
}

TEST(TruePeakGuard, TheGainStandsStillAcrossEverySampleAPeaksInterpolationReads) {
  // A quiet tone with one sample far over the ceiling: around it the output is the
  // tone times one gain, exactly the one that brings the peak to the ceiling.
  TruePeakGuard guard;
  guard.Prepare(kRate, 1.0, 2);
  const int latency = guard.Latency();
  constexpr int kPeak = 3000;
  Stereo in;
  for (auto& channel : in)
    for (int k = 0; k < 24000; ++k) channel.push_back(0.1f + 0.05f * static_cast<float>(std::sin(0.01 * k)));
  in[0][kPeak] = 4.0f;
  Stereo out = in;
  const double smallest = Guard(guard, out, {24000});
  EXPECT_NEAR(smallest, 0.25, 1e-6);
  for (int k = kPeak - TruePeakGuard::kHalfSpan + 1; k <= kPeak + TruePeakGuard::kHalfSpan; ++k) {
    EXPECT_NEAR(out[1][k + latency] / in[1][k], smallest, 1e-6) << k;
  }
  EXPECT_NEAR(out[0][kPeak + latency], 1.0f, 1e-6);
  // 400 ms later, the 50 ms release has brought the gain back.
  EXPECT_NEAR(out[1][23999] / in[1][23999 - latency], 1.0, 1e-3);
}

TEST(TruePeakGuard, ASteadyToneOverTheCeilingLeavesSteadyAtTheCeiling) {
  // Tones whose crests lie between the samples, 3 dB (fs/4) and 1.25 dB (fs/6) above
  // them: after the first ramp the gain holds still, with no pumping.
  for (const int divisor : {4, 6}) {
    SCOPED_TRACE(divisor);
    const double step = 2.0 * std::numbers::pi / divisor;
    Stereo io;
    for (auto& channel : io)
      for (int k = 0; k < 24000; ++k) channel.push_back(static_cast<float>(0.9 * std::cos(step * (k + 0.5))));
    TruePeakGuard guard;
    guard.Prepare(kRate, 0.5, 2);
    Guard(guard, io, {512});
    for (std::size_t k = 12000; k < io[0].size(); ++k)
      ASSERT_NEAR(io[0][k], io[0][k - divisor], 1e-6) << k;  // each period as the one before
    const double truePeak = orveltest::TruePeakDbfs(AsSignal(io), kRate);
    EXPECT_LE(truePeak, orveltest::Dbfs(0.5) + 0.1);
    EXPECT_GE(truePeak, orveltest::Dbfs(0.5) - 0.1);
  }
}

TEST(TruePeakGuard, ALoweredCeilingAppliesToEverySampleThatLeavesAfterIt) {
  TruePeakGuard guard;
  guard.Prepare(kRate, 1.0, 2);
  Stereo first = Noise(4000, 1.0f, 2), second = Noise(4000, 1.0f, 3);
  Guard(guard, first, {256});
  guard.SetCeiling(0.5);
  Guard(guard, second, {256});  // the guard's own delay line was filled under the old ceiling
  EXPECT_LE(orveltest::TruePeakDbfs(AsSignal(first), kRate), 0.1);
  EXPECT_LE(orveltest::TruePeakDbfs(AsSignal(second), kRate), orveltest::Dbfs(0.5) + 0.1);
  EXPECT_LE(orveltest::SamplePeakDbfs(AsSignal(second)), orveltest::Dbfs(0.5) + 1e-5);
}

TEST(TruePeakGuard, MatchesThePlainReferenceInBlocksOf1_64_4097And10000Frames) {
  struct Case {
    double rate, ceiling;
  };
  for (const Case& c : {Case{48000.0, 0.8}, Case{44100.0, 0.5}, Case{96000.0, 0.95}}) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, ceiling " << c.ceiling);
    // Noise with sparse bursts far over the ceiling, a stretch of silence and a tone
    // whose crests lie between the samples.
    Stereo in = Noise(20000, 0.6f, 5);
    std::mt19937 random(6);
    std::uniform_real_distribution<float> chance(0.0f, 1.0f);
    for (auto& channel : in) {
      for (int k = 0; k < static_cast<int>(channel.size()); ++k) {
        float& sample = channel[static_cast<std::size_t>(k)];
        if (chance(random) < 0.005f) sample *= 6.0f;
        if (k >= 8000 && k < 11000) sample = 0.0f;
        if (k >= 14000 && k < 16000) sample = static_cast<float>(0.99 * std::cos(std::numbers::pi / 2 * (k + 0.5)));
      }
    }
    Stereo expected = in;
    const double expectedSmallest = ReferenceGuard(c.rate, c.ceiling).Run(expected);
    for (int size : {1, 64, 4097, 10000}) {
      SCOPED_TRACE(testing::Message() << "blocks of " << size);
      TruePeakGuard guard;
      guard.Prepare(c.rate, c.ceiling, 2);
      Stereo out = in;
      EXPECT_NEAR(Guard(guard, out, {size}), expectedSmallest, 1e-6);
      for (int ch = 0; ch < 2; ++ch)
        for (std::size_t k = 0; k < out[ch].size(); ++k)
          ASSERT_NEAR(out[ch][k], expected[ch][k], 1e-6) << "channel " << ch << ", frame " << k;
    }
  }
}

TEST(TruePeakGuard, ChunksOfAnyLengthGiveTheSameOutput) {
  const Stereo in = Noise(9000, 1.5f, 4);
  Stereo whole = in;
  TruePeakGuard reference;
  reference.Prepare(kRate, 0.8, 2);
  const double wholeSmallest = Guard(reference, whole, {9000});
  for (const std::vector<int>& sizes : {std::vector<int>{1}, std::vector<int>{3, 255, 256, 257, 1000}}) {
    TruePeakGuard guard;
    guard.Prepare(kRate, 0.8, 2);
    Stereo split = in;
    EXPECT_EQ(Guard(guard, split, sizes), wholeSmallest);
    EXPECT_EQ(split, whole);
  }
}

}  // namespace
