#include "GainRider.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kRate = 48000.0;

double Db(double gain) { return 20.0 * std::log10(gain); }

// A steady signal, present long enough for every window, nothing integrated yet.
RiderInputs Steady(int window, double loudness) {
  RiderInputs in;
  in.window = window;
  in.present = true;
  in.presentSamples = 10 * 48000;
  in.blockLoudness = loudness;
  in.loudness = {loudness, loudness, -70.0, loudness};
  in.fill = {19200, 144000, 19200, 48000};
  in.frames = 480;
  in.sampleRate = kRate;
  return in;
}

double Settle(GainRider& rider, const RiderInputs& in, int blocks = 3000) {
  for (int i = 0; i < blocks; ++i) rider.Update(in);
  return Db(rider.Gain());
}

TEST(GainRider, TargetGainsAndTheirLimits) {
  struct Case {
    const char* what;
    RiderInputs in;
    double expectedDb;
  };
  RiderInputs capped = Steady(kWindowMomentary, -30.0);
  capped.integratedValid = true;
  capped.loudness[kWindowIntegrated] = -16.0;
  RiderInputs cappedCustom = capped;
  cappedCustom.window = kWindowCustom;
  RiderInputs silentFloor = Steady(kWindowShort, -69.0);
  RiderInputs integratedNotReady = Steady(kWindowIntegrated, -30.0);
  RiderInputs off = Steady(kWindowMomentary, -30.0);
  off.normalize = false;
  const Case cases[] = {
      {"steady -20 with target -14", Steady(kWindowMomentary, -20.0), 6.0},
      {"boost capped at target - integrated + 3", capped, 5.0},
      {"no cap in custom mode", cappedCustom, 16.0},
      {"boost limit", Steady(kWindowShort, -50.0), 24.0},
      {"cut limit", Steady(kWindowCustom, 30.0), -40.0},
      {"at or below -69 asks for unity", silentFloor, 0.0},
      {"integrated mode before 0.4 s of gated signal", integratedNotReady, 0.0},
      {"normalisation off", off, 0.0},
  };
  for (const Case& c : cases) {
    GainRider rider;
    EXPECT_NEAR(Settle(rider, c.in), c.expectedDb, 1e-6) << c.what;
  }
}

TEST(GainRider, ModeFadersFollowTheirOwnWindows) {
  RiderInputs in = Steady(kWindowMomentary, -20.0);
  in.loudness = {-20.0, -24.0, -70.0, -30.0};
  GainRider rider;
  Settle(rider, in);
  EXPECT_NEAR(Db(rider.ModeGain(kWindowMomentary)), 6.0, 1e-6);
  EXPECT_NEAR(Db(rider.ModeGain(kWindowShort)), 10.0, 1e-6);
  EXPECT_NEAR(Db(rider.ModeGain(kWindowIntegrated)), 0.0, 1e-6);
  EXPECT_NEAR(Db(rider.ModeGain(kWindowCustom)), 16.0, 1e-6);
  EXPECT_EQ(rider.ModeGain(kWindowMomentary), rider.Gain());  // the current mode's fader moves like the gain
}

TEST(GainRider, RisingTakesBetweenOneAndThreeTimesTheUpSpeed) {
  RiderInputs in = Steady(kWindowMomentary, -20.0);
  in.releaseMs = 500.0;
  in.frames = 48;  // 1 ms blocks
  GainRider rider;
  const double target = std::pow(10.0, 6.0 / 20.0);
  const double mark = 1.0 + (target - 1.0) * (1.0 - std::exp(-1.0));
  int ms = 0;
  while (rider.Gain() < mark) {
    rider.Update(in);
    ++ms;
  }
  EXPECT_GT(ms, 500);
  EXPECT_LT(ms, 1500);
}

TEST(GainRider, FallingUsesTheDownSpeedOrTheFastAttackWhileFilling) {
  GainRider rider;
  RiderInputs boost = Steady(kWindowShort, -26.0);
  Settle(rider, boost);
  ASSERT_NEAR(Db(rider.Gain()), 12.0, 1e-6);

  // Normalisation off: the boost falls with the DOWN speed (one time constant per block here).
  RiderInputs off = boost;
  off.normalize = false;
  off.attackMs = 10.0;  // 480 frames
  const double before = rider.Gain();
  rider.Update(off);
  EXPECT_NEAR(rider.Gain(), 1.0 + (before - 1.0) * std::exp(-1.0), 1e-12);

  // Signal just came back, 10 LU over the target: the window is still filling, so the
  // block loudness pulls the gain down with the 5 ms time constant, never above unity.
  GainRider fresh;
  RiderInputs filling = Steady(kWindowShort, -4.0);
  filling.presentSamples = 480;
  filling.loudness[kWindowShort] = -60.0;  // not used while filling
  fresh.Update(filling);
  const double cut = std::pow(10.0, -10.0 / 20.0);
  EXPECT_NEAR(fresh.Gain(), cut + (1.0 - cut) * std::exp(-480.0 / (0.005 * kRate)), 1e-12);
  RiderInputs quietFilling = filling;
  quietFilling.blockLoudness = -40.0;
  EXPECT_NEAR(Settle(fresh, quietFilling), 0.0, 1e-6);  // rises back to unity, not beyond
}

TEST(GainRider, AbsentSignalHoldsACutAndReleasesABoost) {
  GainRider cut, boost;
  Settle(cut, Steady(kWindowMomentary, -4.0));
  Settle(boost, Steady(kWindowMomentary, -24.0));
  RiderInputs absent = Steady(kWindowMomentary, -100.0);
  absent.present = false;
  absent.presentSamples = 0;
  const double held = cut.Gain();
  Settle(cut, absent, 100);
  EXPECT_EQ(cut.Gain(), held);
  Settle(boost, absent);
  EXPECT_NEAR(Db(boost.Gain()), 0.0, 1e-6);
}

}  // namespace
