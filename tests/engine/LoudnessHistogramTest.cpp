#include "LoudnessHistogram.h"

#include <gtest/gtest.h>

namespace {

LoudnessHistogram Filled(std::initializer_list<std::pair<double, int>> entries) {
  LoudnessHistogram h;
  for (const auto& [lufs, count] : entries)
    for (int i = 0; i < count; ++i) h.Add(lufs);
  return h;
}

TEST(LoudnessHistogram, QuantisesToBinsAndCountsFromMinus70Up) {
  LoudnessHistogram h;
  h.Add(-70.0);
  h.Add(-69.95);
  h.Add(-70.0001);
  h.Add(std::numeric_limits<double>::quiet_NaN());
  h.Add(-std::numeric_limits<double>::infinity());
  h.Add(5.0);
  h.Add(1e300);
  h.Add(std::numeric_limits<double>::infinity());
  EXPECT_EQ(h.bins[0], 2);
  EXPECT_EQ(h.bins[kHistogramBins - 1], 3);
  std::int64_t total = 0;
  for (auto k : h.bins) total += k;
  EXPECT_EQ(total, 5);
  EXPECT_DOUBLE_EQ(HistogramBinCentre(0), -69.95);
  EXPECT_NEAR(HistogramBinCentre(750), 5.05, 1e-12);
}

TEST(LoudnessHistogram, IntegratedLoudnessCases) {
  struct Case {
    const char* what;
    LoudnessHistogram h;
    double expected;
  };
  const Case cases[] = {
      {"steady -23 reads the bin centre", Filled({{-23.0, 100}}), -22.95},
      {"three entries are not enough", Filled({{-20.0, 3}}), -70.0},
      {"four entries are", Filled({{-20.0, 4}}), -19.95},
      {"silence falls below the relative gate", Filled({{-20.0, 100}, {-70.0, 1000}}), -19.95},
      {"silence alone reads the lowest bin", Filled({{-70.0, 4}}), -69.95},
  };
  for (const auto& c : cases) EXPECT_NEAR(HistogramIntegrated(c.h), c.expected, 1e-9) << c.what;
}

TEST(LoudnessHistogram, LoudnessRangeCases) {
  struct Case {
    const char* what;
    LoudnessHistogram h;
    float expected;
  };
  const Case cases[] = {
      {"two groups 10 LU apart", Filled({{-30.0, 50}, {-20.0, 50}}), 10.0f},
      {"one bin", Filled({{-20.0, 100}}), 0.0f},
      {"nine entries", Filled({{-30.0, 5}, {-20.0, 4}}), 0.0f},
      {"empty", LoudnessHistogram{}, 0.0f},
  };
  for (const auto& c : cases) EXPECT_NEAR(HistogramRange(c.h), c.expected, 1e-4f) << c.what;
}

}  // namespace
