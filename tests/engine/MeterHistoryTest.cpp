#include "MeterHistory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MeterSnapshot.h"

namespace {

TEST(MeterHistory, StartsEmptyWithDefaultViewState) {
  const MeterHistory h;
  EXPECT_EQ(h.mFill, 0);
  EXPECT_EQ(h.mView, 0);
  EXPECT_TRUE(h.mShowMomentary && h.mShowShort && h.mShowIntegrated && h.mShowCustom && h.mShowFader);
  EXPECT_FALSE(h.mCompPanelOpen);
  EXPECT_EQ(h.mCurves[kCurveShort][5], -70.0f);
  EXPECT_EQ(h.mCurves[kCurveModeFaderI][5], 0.0f);
}

TEST(MeterHistory, SmoothsLoudnessByAQuarterPerTick) {
  MeterHistory h;
  MeterSnapshot s;
  s.momentary = -20.0f;
  h.Tick(s, 48000.0);
  EXPECT_FLOAT_EQ(h.mMomentary, -57.5f);
  h.Tick(s, 48000.0);
  h.Tick(s, 48000.0);
  EXPECT_NEAR(h.mMomentary, -41.09f, 0.01f);
  EXPECT_FLOAT_EQ(h.mCustomRaw, -70.0f);  // copied, not smoothed
  h.Tick(s, 0.0);
  EXPECT_EQ(h.mSampleRate, 48000.0);
}

TEST(MeterHistory, PeaksFollowTheAudioAndFallWhileItStands) {
  MeterHistory h;
  MeterSnapshot s;
  s.peakOutL = -6.0f;
  s.blockCounter = 1;
  h.Tick(s, 48000.0);
  EXPECT_EQ(h.mPeakOutL, -6.0f);  // copied at once while audio runs
  h.Tick(s, 48000.0);             // no new block: falls by 35 % of the distance to -70
  EXPECT_FLOAT_EQ(h.mPeakOutL, -6.0f + (-70.0f + 6.0f) * 0.35f);
  for (int i = 0; i < 9; ++i) h.Tick(s, 48000.0);
  EXPECT_LT(h.mPeakOutL, -69.0f);
  s.blockCounter = std::numeric_limits<std::int32_t>::min();  // a wrapped counter still counts as new
  h.Tick(s, 48000.0);
  EXPECT_EQ(h.mPeakOutL, -6.0f);
}

TEST(MeterHistory, CurvesAreClampedAndTheRingWraps) {
  MeterHistory h;
  MeterSnapshot s;
  struct Case {
    float loudness, fader, curve;
  };
  // Long runs of ticks let the smoothed values settle on the snapshot.
  for (const Case c : {Case{0.0f, 10.0f, 6.0f}, Case{-80.0f, -5.0f, -70.0f}, Case{-30.0f, 4.0f, -26.0f}}) {
    s.shortTerm = c.loudness;
    s.faderDb = c.fader;
    s.modeFaderDb[2] = -45.0f;
    for (int i = 0; i < 200; ++i) h.Tick(s, 48000.0);
    EXPECT_NEAR(h.Point(kCurveShort, 0), c.curve, 1e-3f) << c.loudness;
    EXPECT_EQ(h.Point(kCurveModeFaderI, 0), -45.0f);  // neither smoothed nor clamped
  }
  s.momentary = std::numeric_limits<float>::quiet_NaN();
  h.Tick(s, 48000.0);
  EXPECT_EQ(h.Point(kCurveMomentary, 0), 6.0f);

  EXPECT_EQ(h.mFill, 601);
  for (int i = 0; i < 1500; ++i) h.Tick(s, 48000.0);
  EXPECT_EQ(h.mFill, kHistoryPoints);
  EXPECT_EQ(h.mTickCount, 2101);
  EXPECT_EQ(h.mWriteIndex, 2101 % kHistoryPoints);
}

}  // namespace
