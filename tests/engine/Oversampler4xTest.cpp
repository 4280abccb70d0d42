#include "Oversampler4x.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "AllocationCounter.h"
#include "ReferenceHalfBand.h"

namespace {

using Stereo = std::array<std::vector<float>, 2>;

Stereo Noise(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  Stereo s;
  for (auto& ch : s) {
    ch.resize(static_cast<std::size_t>(n));
    for (float& x : ch) x = dist(rng);
  }
  return s;
}

// Runs `io` up and down in place, in chunks taken in turn from `sizes`; the 4x
// signal of every chunk is appended to `up4x` when given.
void RoundTrip(Oversampler4x& os, Stereo& io, const std::vector<int>& sizes, Stereo* up4x = nullptr) {
  const int n = static_cast<int>(io[0].size());
  std::size_t next = 0;
  for (int at = 0; at < n;) {
    const int len = std::min(sizes[next++ % sizes.size()], n - at);
    float* buffers[2] = {io[0].data() + at, io[1].data() + at};
    os.Upsample(buffers, len);
    if (up4x)
      for (int c = 0; c < 2; ++c)
        (*up4x)[c].insert((*up4x)[c].end(), os.Buffers4x()[c], os.Buffers4x()[c] + 4 * len);
    os.Downsample(buffers, len);
    at += len;
  }
}

std::size_t PeakIndex(const std::vector<float>& v) {
  const auto it =
      std::max_element(v.begin(), v.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
  return static_cast<std::size_t>(it - v.begin());
}

TEST(Oversampler4x, ImpulseReturnsAfterTheReportedLatency) {
  Oversampler4x os;
  os.Prepare(2, 64);
  ASSERT_EQ(os.LatencySamples(), 48);
  Stereo out;
  for (auto& ch : out) ch.assign(600, 0.0f);
  out[0][100] = 1.0f;
  out[1][333] = -0.5f;
  RoundTrip(os, out, {64, 17});
  EXPECT_EQ(PeakIndex(out[0]), 148u);
  EXPECT_EQ(PeakIndex(out[1]), 381u);
  EXPECT_GT(out[0][148], 0.9f);
  EXPECT_LT(out[1][381], -0.45f);
}

TEST(Oversampler4x, ConstantPassesUnchangedAndRipplesOnlySlightlyAt4x) {
  // Levels that are powers of two: other levels may land one float step off,
  // from the rounding of the 2x and 4x buffers.
  for (const float level : {1.0f, -0.5f, 0.25f}) {
    Oversampler4x os;
    os.Prepare(2, 256);
    Stereo out;
    for (auto& ch : out) ch.assign(2000, level);
    Stereo up4x;
    RoundTrip(os, out, {256, 100}, &up4x);
    double worstOut = 0.0, worst4x = 0.0;
    for (std::size_t i = 200; i < out[0].size(); ++i)
      for (const auto& ch : out) worstOut = std::max(worstOut, std::fabs(static_cast<double>(ch[i] - level)));
    for (std::size_t i = 4 * 200; i < up4x[0].size(); ++i)
      for (const auto& ch : up4x) worst4x = std::max(worst4x, std::fabs(static_cast<double>(ch[i] - level)));
    EXPECT_LE(worstOut, 1e-9) << level;
    EXPECT_LT(worst4x, 2e-5 * static_cast<double>(std::fabs(level))) << level;
  }
}

TEST(Oversampler4x, SineIsInterpolatedBetweenTheBaseSamples) {
  // 997 Hz at 48 kHz: the 4x signal follows the continuous sine, delayed by the
  // way up (16 + 8 base samples).
  constexpr double kStep = 2.0 * std::numbers::pi * 997.0 / 48000.0;
  Oversampler4x os;
  os.Prepare(2, 512);
  Stereo io;
  for (auto& ch : io) {
    ch.resize(4096);
    for (std::size_t i = 0; i < ch.size(); ++i)
      ch[i] = static_cast<float>(0.5 * std::sin(kStep * static_cast<double>(i)));
  }
  Stereo up4x;
  RoundTrip(os, io, {512}, &up4x);
  double worst = 0.0;
  for (std::size_t k = 4 * 200; k < up4x[0].size(); ++k) {
    const double expected = 0.5 * std::sin(kStep * (static_cast<double>(k) / 4.0 - 24.0));
    worst = std::max(worst, std::fabs(static_cast<double>(up4x[0][k]) - expected));
  }
  EXPECT_LT(worst, 5e-5);
}

// Both stages of one channel, evaluated directly.
struct ReferenceChannel {
  explicit ReferenceChannel(const Oversampler4x& os)
      : stage1(os.Stage1().Coefficients()), stage2(os.Stage2().Coefficients()) {}
  ReferenceHalfBand stage1, stage2;
};

TEST(Oversampler4x, MatchesTheDirectEvaluationAndIgnoresHowTheStreamIsSplit) {
  constexpr int kFrames = 20000;
  const Stereo in = Noise(kFrames, 5);
  const std::vector<std::vector<int>> splits = {{10000}, {1}, {1, 2, 3, 64, 4097, 10000}, {511, 7}};
  Stereo first;
  for (const auto& sizes : splits) {
    SCOPED_TRACE(::testing::Message() << "first chunk " << sizes[0]);
    Oversampler4x os;
    os.Prepare(2, 10000);
    Stereo up4x;
    Stereo out = in;
    RoundTrip(os, out, sizes, &up4x);
    for (int c = 0; c < 2; ++c) {
      ReferenceChannel ref(os);
      std::vector<float> ref2x(2 * kFrames), ref4x(4 * kFrames), refOut(kFrames);
      ref.stage1.Upsample(in[c].data(), ref2x.data(), kFrames);
      ref.stage2.Upsample(ref2x.data(), ref4x.data(), 2 * kFrames);
      double worst4x = 0.0, worstOut = 0.0;
      for (std::size_t i = 0; i < ref4x.size(); ++i)
        worst4x = std::max(worst4x, std::fabs(static_cast<double>(up4x[c][i] - ref4x[i])));
      // The way down starts from the oversampler's own 4x signal.
      ref.stage2.Downsample(up4x[c].data(), ref2x.data(), 2 * kFrames);
      ref.stage1.Downsample(ref2x.data(), refOut.data(), kFrames);
      for (std::size_t i = 0; i < refOut.size(); ++i)
        worstOut = std::max(worstOut, std::fabs(static_cast<double>(out[c][i] - refOut[i])));
      EXPECT_LT(worst4x, 1e-6) << "channel " << c;
      EXPECT_LT(worstOut, 1e-6) << "channel " << c;
    }
    if (first[0].empty())
      first = out;
    else
      EXPECT_EQ(out, first);
  }
}

TEST(Oversampler4x, PrepareAgainAllocatesNothingAndForgetsThePast) {
  Stereo warmup = Noise(3000, 1);
  Stereo reused = Noise(3000, 2);
  Stereo fresh = reused;
  const std::vector<int> sizes = {512, 3};
  Oversampler4x used;
  used.Prepare(2, 512);
  RoundTrip(used, warmup, sizes);
  {
    orveltest::AllocationScope scope;
    used.Prepare(2, 256);
    used.Prepare(2, 512);
    RoundTrip(used, reused, sizes);
    EXPECT_EQ(scope.Count(), 0);
  }
  Oversampler4x newOne;
  newOne.Prepare(2, 512);
  RoundTrip(newOne, fresh, sizes);
  EXPECT_EQ(reused, fresh);
}

}  // namespace
