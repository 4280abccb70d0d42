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
