#include "WeightingFilters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "EngineFeeder.h"

namespace {

double MagnitudeDb(const Biquad& f, double hz, double fs) {
  const std::complex<double> z = std::polar(1.0, -2.0 * std::numbers::pi * hz / fs);
  const auto h = (f.b0 + f.b1 * z + f.b2 * z * z) / (1.0 + f.a1 * z + f.a2 * z * z);
  return 20.0 * std::log10(std::abs(h));
}

TEST(WeightingFilters, HighPassHasTheTableFeedbackAndUnitPassBand) {
  const Biquad hp = DesignKHighPass(48000.0);
  EXPECT_NEAR(hp.a1, -1.99004745483398, 1e-12);
  EXPECT_NEAR(hp.a2, 0.99007225036621, 1e-12);
  const double d = 1.0 / hp.b0;
  EXPECT_NEAR(hp.b1 * d, -2.0, 1e-12);
  EXPECT_NEAR(hp.b2 * d, 1.0, 1e-12);
  EXPECT_NEAR(MagnitudeDb(hp, 10000.0, 48000.0), 0.0, 0.001);
}

TEST(WeightingFilters, ShelfDiffersFromTheTableFromTheThirdDecimal) {
  const Biquad shelf = DesignKShelf(48000.0);
  const double table[] = {1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241,
                          0.73248077421585};
  const double ours[] = {shelf.b0, shelf.b1, shelf.b2, shelf.a1, shelf.a2};
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(ours[i], table[i], 5e-3) << i;
  }
  EXPECT_GT(std::abs(shelf.b0 - table[0]), 1e-4);
}

TEST(WeightingFilters, CWeightingCascadeResponse) {
  const Biquad c = DesignCWeightingSection(48000.0);
  struct Point {
    double hz, db, tolerance;
  };
  for (const Point p : {Point{1000.0, -0.06, 0.02}, Point{10000.0, -5.7, 0.1}, Point{20000.0, -27.0, 1.0},
                        Point{31.5, -3.0, 0.2}}) {
    EXPECT_NEAR(2.0 * MagnitudeDb(c, p.hz, 48000.0), p.db, p.tolerance) << p.hz << " Hz";
  }
}

TEST(WeightingFilters, FullScale997HzSineInOneChannelReadsAbout3Point06Below) {
  const auto sine = orveltest::Sine(0.0, 997.0, 1.0, 48000.0, true);
  LoudnessEngine engine;
  engine.Prepare(48000.0, 4800);
  orveltest::FeedEngine(engine, sine, 4800, orveltest::MeasuringSettings(kModeMomentary));
  EXPECT_NEAR(engine.Snapshot().momentary.load(), -3.06, 0.01);
}

}  // namespace
