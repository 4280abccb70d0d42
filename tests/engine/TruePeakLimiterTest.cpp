#include "TruePeakLimiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <random>
#include <vector>

#include "AllocationCounter.h"
#include "ChunkedRun.h"

namespace {

const double kCeiling = std::pow(10.0, -0.3 / 20.0);
constexpr double kRate4x = 4 * 48000.0;

using orveltest::Stereo;

Stereo Silence(int n) {
  Stereo s;
  for (auto& ch : s) ch.assign(static_cast<std::size_t>(n), 0.0f);
  return s;
}

// Limits `io` in place in chunks taken in turn from `sizes`; returns the
// smallest gain over all calls.
double Limit(TruePeakLimiter& limiter, Stereo& io, const std::vector<int>& sizes, int channels = 2) {
  return orveltest::RunInChunks(io, sizes, [&](float* const* buffers, int n) {
    return limiter.Process(buffers, channels, n);
  });
}

// The limiter written plainly: the window minimum by a direct scan, then the two
// smoothing stages, the delay and the clip.
struct ReferenceLimiter {
  ReferenceLimiter(double rate4x, double ceilingLinear) : ceiling(ceilingLinear) {
    lookahead = 4 * std::max(1, static_cast<int>(rate4x / 4.0 * 0.0015));
    attack1 = 1.0 - std::exp(-4.0 / lookahead);
    attack2 = 1.0 - std::exp(-6.0 / lookahead);
    release = 1.0 - std::exp(-1.0 / (rate4x * 0.05));
  }
  void Run(Stereo& io) {
    const int n = static_cast<int>(io[0].size());
    std::vector<float> needs;
    std::array<std::vector<float>, 2> delayed{std::vector<float>(lookahead, 0.0f), std::vector<float>(lookahead, 0.0f)};
    for (int i = 0; i < n; ++i) {
      float peak = 0.0f;
      for (const auto& channel : io)
        if (std::fabs(channel[i]) > peak) peak = std::fabs(channel[i]);
      needs.push_back(peak > ceiling ? static_cast<float>(ceiling / peak) : 1.0f);
      float m = 1.0f;
      for (int k = std::max(0, i - lookahead + 1); k <= i; ++k) m = std::min(m, needs[k]);
      g1 += (m - g1) * (g1 > m ? attack1 : release);
      g2 += (g1 - g2) * (g2 > g1 ? attack2 : release);
      for (int c = 0; c < 2; ++c) {
        const float d = delayed[c][i % lookahead];
        delayed[c][i % lookahead] = io[c][i];
        float y = static_cast<float>(static_cast<double>(d) * g2);
        const auto clip = static_cast<float>(ceiling);
        y = y < clip ? y : clip;
        io[c][i] = y > -clip ? y : -clip;
      }
    }
  }
  double ceiling, attack1, attack2, release, g1 = 1.0, g2 = 1.0;
  int lookahead;
};

TEST(TruePeakLimiter, MatchesThePlainReferenceWhateverTheChunks) {
  std::mt19937 random(99);
  std::normal_distribution<float> noise(0.0f, 0.5f);
  std::uniform_real_distribution<float> burst(0.0f, 1.0f);
  Stereo in = Silence(20000);
  for (int i = 0; i < 20000; ++i) {
    const float scale = burst(random) < 0.01f ? 8.0f : 1.0f;  // sparse large overshoots
    in[0][i] = noise(random) * scale;
    in[1][i] = noise(random) * scale;
  }
  Stereo expected = in;
  ReferenceLimiter reference(kRate4x, kCeiling);
  reference.Run(expected);
  for (const std::vector<int>& sizes : {std::vector<int>{20000}, std::vector<int>{1}, std::vector<int>{7, 288, 4097}}) {
    TruePeakLimiter limiter;
    limiter.Prepare(kRate4x, kCeiling, 2);
    Stereo out = in;
    Limit(limiter, out, sizes);
    EXPECT_EQ(out[0], expected[0]) << sizes.size();
    EXPECT_EQ(out[1], expected[1]) << sizes.size();
  }
}

TEST(TruePeakLimiter, LookaheadIsAWholeNumberOfBaseSamplesOf1500Microseconds) {
  struct Case {
    double baseRate;
    int lookahead;
  };
  const Case cases[] = {{8000, 48}, {44100, 264}, {48000, 288}, {88200, 528}, {96000, 576}, {192000, 1152}};
  TruePeakLimiter limiter;
  for (const auto& c : cases) {
    limiter.Prepare(4 * c.baseRate, kCeiling, 2);
    EXPECT_EQ(limiter.Lookahead(), c.lookahead) << c.baseRate;
    EXPECT_EQ(limiter.LookaheadBaseSamples(), c.lookahead / 4) << c.baseRate;
  }
}

TEST(TruePeakLimiter, SignalWithinTheCeilingLeavesUnchangedAfterTheLookahead) {
  TruePeakLimiter limiter;
  limiter.Prepare(kRate4x, kCeiling, 2);
  const int lookahead = limiter.Lookahead();
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> dist(-0.999f * static_cast<float>(kCeiling),
                                             0.999f * static_cast<float>(kCeiling));
  Stereo in = Silence(5000);
  for (auto& ch : in)
    for (float& x : ch) x = dist(rng);
  Stereo out = in;
  EXPECT_EQ(Limit(limiter, out, {1, 7, 1000, 289}), 1.0);
  EXPECT_EQ(limiter.Gain1(), 1.0);
  EXPECT_EQ(limiter.Gain2(), 1.0);
  for (int c = 0; c < 2; ++c) {
    for (int i = 0; i < lookahead; ++i) ASSERT_EQ(out[c][i], 0.0f) << i;
    for (std::size_t i = lookahead; i < out[c].size(); ++i) ASSERT_EQ(out[c][i], in[c][i - lookahead]) << i;
  }
}

TEST(TruePeakLimiter, SingleOvershootLeavesAtExactlyTheCeiling) {
  TruePeakLimiter limiter;
  limiter.Prepare(kRate4x, kCeiling, 2);
  const int lookahead = limiter.Lookahead();
  Stereo io = Silence(100 + 2 * lookahead);
  io[1][100] = static_cast<float>(2.0 * kCeiling);
  const double smallest = Limit(limiter, io, {static_cast<int>(io[0].size())});
  EXPECT_LT(smallest, 0.55);
  EXPECT_GT(smallest, 0.5);
  for (std::size_t i = 0; i < io[1].size(); ++i) {
    EXPECT_EQ(io[0][i], 0.0f) << i;
    EXPECT_EQ(io[1][i], i == 100u + lookahead ? static_cast<float>(kCeiling) : 0.0f) << i;
  }
}

TEST(TruePeakLimiter, NonFiniteInputLeavesWithinTheCeiling) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  TruePeakLimiter limiter;
  limiter.Prepare(kRate4x, kCeiling, 2);
  const int lookahead = limiter.Lookahead();
  const auto clip = static_cast<float>(kCeiling);
  Stereo io = Silence(20 + lookahead);
  io[0][10] = std::numeric_limits<float>::quiet_NaN();
  // NaN does not count as a peak: the gain stays 1.
  EXPECT_EQ(Limit(limiter, io, {static_cast<int>(io[0].size())}), 1.0);
  EXPECT_EQ(io[0][10 + lookahead], clip);

  io = Silence(20 + lookahead);
  io[0][10] = kInf;
  io[1][10] = -kInf;
  // An infinite peak needs a gain of 0; the smoothing gets well on the way.
  const double smallest = Limit(limiter, io, {static_cast<int>(io[0].size())});
  EXPECT_GE(smallest, 0.0);
  EXPECT_LT(smallest, 0.1);
  EXPECT_EQ(io[0][10 + lookahead], clip);
  EXPECT_EQ(io[1][10 + lookahead], -clip);
}

TEST(TruePeakLimiter, OutputNeverExceedsTheCeilingWhateverTheInput) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const float specials[] = {kInf,
                            -kInf,
                            std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::max(),
                            1e30f,
                            std::numeric_limits<float>::denorm_min()};
  std::mt19937 rng(11);
  std::normal_distribution<float> normal(0.0f, 1.0f);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  TruePeakLimiter limiter;
  limiter.Prepare(4 * 44100.0, kCeiling, 2);
  Stereo io = Silence(1000);
  for (int call = 0; call < 300; ++call) {
    const double ceiling = std::pow(10.0, (-6.0 * unit(rng)) / 20.0);
    limiter.SetCeiling(ceiling);
    const int frames = 1 + static_cast<int>(unit(rng) * 999.0);
    for (auto& ch : io)
      for (int i = 0; i < frames; ++i) {
        const double r = unit(rng);
        ch[i] = r < 0.02
                    ? specials[static_cast<std::size_t>(unit(rng) * static_cast<double>(std::size(specials)))]
                    : normal(rng) * static_cast<float>(std::pow(10.0, 6.0 * r * r));  // up to 1e6
      }
    float* buffers[2] = {io[0].data(), io[1].data()};
    limiter.Process(buffers, 2, frames);
    const auto clip = static_cast<float>(ceiling);
    for (const auto& ch : io)
      for (int i = 0; i < frames; ++i)
        ASSERT_LE(std::fabs(ch[i]), clip) << "call " << call << " sample " << i;
  }
}

TEST(TruePeakLimiter, ZeroFramesReturnsOneAndChangesNothing) {
  TruePeakLimiter limiter;
  limiter.Prepare(kRate4x, kCeiling, 2);
  std::mt19937 rng(5);
  std::normal_distribution<float> loud(0.0f, 2.0f);
  Stereo warmup = Silence(700);
  for (auto& ch : warmup)
    for (float& x : ch) x = loud(rng);
  Limit(limiter, warmup, {700});
  TruePeakLimiter copy = limiter;

  Stereo untouched = warmup;
  float* buffers[2] = {untouched[0].data(), untouched[1].data()};
  EXPECT_EQ(limiter.Process(buffers, 2, 0), 1.0);
  EXPECT_EQ(limiter.Process(buffers, 2, -5), 1.0);
  EXPECT_EQ(untouched, warmup);

  Stereo a = warmup, b = warmup;
  EXPECT_EQ(Limit(limiter, a, {333}), Limit(copy, b, {333}));
  EXPECT_EQ(a, b);
}

TEST(TruePeakLimiter, MonoChunkLeavesTheSecondBufferAlone) {
  TruePeakLimiter limiter;
  limiter.Prepare(kRate4x, kCeiling, 2);
  Stereo io = Silence(400);
  io[0][3] = 0.25f;
  io[1][5] = 3.0f;
  Limit(limiter, io, {400}, 1);
  EXPECT_EQ(io[0][3 + limiter.Lookahead()], 0.25f);
  EXPECT_EQ(io[1][5], 3.0f);
}

TEST(TruePeakLimiter, PrepareAgainAllocatesNothingAndRestartsLikeAFreshLimiter) {
  std::mt19937 rng(9);
  std::normal_distribution<float> loud(0.0f, 1.5f);
  Stereo warmup = Silence(4000), reused = Silence(4000);
  for (Stereo* s : {&warmup, &reused})
    for (auto& ch : *s)
      for (float& x : ch) x = loud(rng);
  Stereo fresh = reused;
  const std::vector<int> sizes = {512, 1, 100};

  TruePeakLimiter used;
  used.Prepare(kRate4x, kCeiling, 2);
  Limit(used, warmup, sizes);
  double usedSmallest = 0.0;
  {
    orveltest::AllocationScope scope;
    used.Prepare(4 * 44100.0, 0.5, 1);
    used.Prepare(kRate4x, kCeiling, 2);
    usedSmallest = Limit(used, reused, sizes);
    EXPECT_EQ(scope.Count(), 0);
  }
  TruePeakLimiter newOne;
  newOne.Prepare(kRate4x, kCeiling, 2);
  EXPECT_EQ(usedSmallest, Limit(newOne, fresh, sizes));
  EXPECT_EQ(reused, fresh);
  EXPECT_EQ(used.Gain1(), newOne.Gain1());
  EXPECT_EQ(used.Gain2(), newOne.Gain2());
}

}  // namespace
