#include "HalfBandFir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "HalfBandKernels.h"
#include "ReferenceHalfBand.h"

namespace {

std::vector<float> Noise(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  std::vector<float> v(static_cast<std::size_t>(n));
  for (float& x : v) x = dist(rng);
  return v;
}

TEST(HalfBandFir, EvenTapCountUsesTheNextOddOne) {
  HalfBandFir f;
  for (const auto& [asked, used] : {std::pair{64, 65}, {65, 65}, {32, 33}, {0, 3}}) {
    f.Prepare(2, asked);
    EXPECT_EQ(f.Taps(), used) << asked;
    EXPECT_EQ(f.Coefficients().size(), static_cast<std::size_t>(used)) << asked;
  }
}

TEST(HalfBandFir, DesignIsASymmetricHalfBandWithUnitGainAtDc) {
  HalfBandFir f;
  f.Prepare(1, 65);
  const auto c = f.Coefficients();
  EXPECT_NEAR(c[32], 0.5, 1e-3);
  double sum = 0.0;
  for (std::size_t i = 0; i < c.size(); ++i) {
    sum += c[i];
    EXPECT_NEAR(c[i], c[64 - i], 1e-15) << i;
    if (i % 2 == 1) {
      EXPECT_GT(std::fabs(c[i]), 1e-7) << i;
    } else if (i != 32) {
      EXPECT_NEAR(c[i], 0.0, 1e-15) << i;
    }
  }
  EXPECT_NEAR(sum, 1.0, 1e-14);
  // Each phase alone passes half the level: 2 x phase keeps a constant.
  double odd = 0.0;
  for (std::size_t i = 1; i < c.size(); i += 2) odd += c[i];
  EXPECT_NEAR(odd, 0.5, 1e-5);
  EXPECT_NEAR(c[0], 0.0, 1e-15);
}

double MaxDifference(const std::vector<float>& a, const std::vector<float>& b) {
  double worst = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i)
    worst = std::max(worst, std::fabs(static_cast<double>(a[i]) - static_cast<double>(b[i])));
  return worst;
}

// Splits n samples into chunks taken in turn from `sizes`.
std::vector<int> Split(int n, const std::vector<int>& sizes) {
  std::vector<int> chunks;
  for (std::size_t i = 0; n > 0; ++i) {
    const int len = std::min(n, sizes[i % sizes.size()]);
    chunks.push_back(len);
    n -= len;
  }
  return chunks;
}

// Both directions of every channel against the direct evaluation, with the
// stream cut into chunks of the given sizes.
void ExpectMatchesReference(int taps, const std::vector<int>& sizes) {
  constexpr int kChannels = 2;
  constexpr int kFrames = 20000;
  HalfBandFir fast;
  fast.Prepare(kChannels, taps);
  for (int ch = 0; ch < kChannels; ++ch) {
    ReferenceHalfBand ref(fast.Coefficients());
    const auto in = Noise(kFrames, 17u + static_cast<unsigned>(ch));
    std::vector<float> up(2 * kFrames), upRef(2 * kFrames), down(kFrames), downRef(kFrames);
    ref.Upsample(in.data(), upRef.data(), kFrames);
    ref.Downsample(upRef.data(), downRef.data(), kFrames);
    int at = 0;
    for (const int len : Split(kFrames, sizes)) {
      fast.Upsample(in.data() + at, up.data() + 2 * at, len, ch);
      fast.Downsample(up.data() + 2 * at, down.data() + at, len, ch);
      at += len;
    }
    EXPECT_LT(MaxDifference(up, upRef), 1e-6) << "taps " << taps << " channel " << ch;
    EXPECT_LT(MaxDifference(down, downRef), 1e-6) << "taps " << taps << " channel " << ch;
  }
}

TEST(HalfBandFir, MatchesTheDirectEvaluationHoweverTheStreamIsSplit) {
  const std::vector<std::vector<int>> splits = {
      {20000}, {1}, {1, 2, 3, 64, 4097, 10000}, {255, 256, 257}, {3, 1000}};
  for (const auto& sizes : splits) {
    SCOPED_TRACE(::testing::Message() << "first chunk " << sizes[0]);
    ExpectMatchesReference(65, sizes);
  }
}

TEST(HalfBandFir, MatchesTheDirectEvaluationForOtherTapCounts) {
  // Centre tap in either phase (N = 4k + 1 and 4k + 3), and an odd half length.
  for (const int taps : {63, 33, 31, 7, 5, 3}) ExpectMatchesReference(taps, {1, 2, 3, 64, 4097, 10000});
}

TEST(HalfBandFir, ChannelOutsideThePreparedOnesIsIgnored) {
  HalfBandFir f;
  f.Prepare(1, 65);
  const std::vector<float> in(8, 1.0f);
  std::vector<float> out(16, 7.0f);
  f.Upsample(in.data(), out.data(), 8, 1);
  f.Downsample(in.data(), out.data(), 4, -1);
  for (const float v : out) EXPECT_EQ(v, 7.0f);
}

}  // namespace

namespace {

TEST(HalfBandKernels, Sse2AndAvxGiveIdenticalSums) {
  if (!HaveAvx()) GTEST_SKIP() << "no AVX on this processor";
  std::mt19937 random(17);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  for (const int denseTaps : {32, 16, 6, 2}) {
    const int half = denseTaps / 2;
    std::vector<double> coef;
    for (int j = 0; j < half; ++j) {
      const double c = value(random);
      coef.push_back(c);
      coef.push_back(c);
    }
    std::vector<double> history(600);
    for (double& x : history) x = value(random);
    const double* newest = history.data() + denseTaps + 10;
    std::vector<double> sse2(256), avx(256);
    DenseSumsFor(denseTaps, EDenseSumsIsa::kSse2)(newest, coef.data(), half, 256, sse2.data());
    DenseSumsFor(denseTaps, EDenseSumsIsa::kAvx)(newest, coef.data(), half, 256, avx.data());
    EXPECT_EQ(sse2, avx) << denseTaps;
  }
}

}  // namespace
