#include "MeterHistory.h"

#include <cmath>

#include "LoudnessEngine.h"

namespace {

constexpr float kSmoothing = 0.25f;
constexpr float kPeakFall = 0.35f;

void SmoothTowards(float& value, float target, float amount) { value = value + (target - value) * amount; }

// Loudness after the fader, for curves 0 to 3: at most 6 (also for NaN), at least -70.
float CurveLoudness(float value) {
  if (!(value < 6.0f)) value = 6.0f;
  return value < -70.0f ? -70.0f : value;
}

}  // namespace

MeterHistory::MeterHistory()
    : mMomentary(-70.0f), mShortTerm(-70.0f), mIntegrated(-70.0f), mCustom(-70.0f), mFaderDb(0.0f),
      mPeakInL(-70.0f), mPeakInR(-70.0f), mPeakOutL(-70.0f), mPeakOutR(-70.0f),
      mLraIn(0.0f), mLraOut(0.0f), mLimiterGrDb(0.0f), mOutputIntegrated(-70.0f), mCompGrDb(0.0f),
      mCustomRaw(-70.0f), mMeasuredSamples(0), mSampleRate(48000.0), mCurves{}, mWriteIndex(0), mFill(0),
      mTickCount(0), mView(0), mShowMomentary(true), mShowShort(true), mShowIntegrated(true),
      mShowCustom(true), mShowFader(true), mCompPanelOpen(false), mLastBlockCounter(0) {
  for (int c = 0; c < kNumCurves; ++c) mCurves[c].fill(c <= kCurveCustom ? -70.0f : 0.0f);
}

void MeterHistory::Tick(const LoudnessEngine& engine, double sampleRate) { Tick(engine.Snapshot(), sampleRate); }

void MeterHistory::Tick(const MeterSnapshot& s, double sampleRate) {
  mSampleRate = sampleRate > 0.0 ? sampleRate : 48000.0;

  SmoothTowards(mMomentary, s.momentary.load(), kSmoothing);
  SmoothTowards(mShortTerm, s.shortTerm.load(), kSmoothing);
  SmoothTowards(mIntegrated, s.integrated.load(), kSmoothing);
  SmoothTowards(mCustom, s.custom.load(), kSmoothing);
  SmoothTowards(mFaderDb, s.faderDb.load(), kSmoothing);

  const std::int32_t blocks = s.blockCounter.load();
  const bool audioRan = blocks != mLastBlockCounter;
  mLastBlockCounter = blocks;
  if (audioRan) {
    mPeakInL = s.peakInL.load();
    mPeakInR = s.peakInR.load();
    mPeakOutL = s.peakOutL.load();
    mPeakOutR = s.peakOutR.load();
  } else {
    for (float* peak : {&mPeakInL, &mPeakInR, &mPeakOutL, &mPeakOutR}) SmoothTowards(*peak, -70.0f, kPeakFall);
  }

  mLraIn = s.lraIn.load();
  mLraOut = s.lraOut.load();
  SmoothTowards(mLimiterGrDb, s.limiterGrDb.load(), kSmoothing);
  SmoothTowards(mCompGrDb, s.compGrDb.load(), kSmoothing);
  mOutputIntegrated = s.outputIntegrated.load();
  mCustomRaw = s.custom.load();
  mMeasuredSamples = s.measuredSamples.load();

  const int w = mWriteIndex;
  mCurves[kCurveMomentary][w] = CurveLoudness(mMomentary + mFaderDb);
  mCurves[kCurveShort][w] = CurveLoudness(mShortTerm + mFaderDb);
  mCurves[kCurveIntegrated][w] = CurveLoudness(mIntegrated + mFaderDb);
  mCurves[kCurveCustom][w] = CurveLoudness(mCustom + mFaderDb);
  mCurves[kCurveFader][w] = mFaderDb;
  for (int k = 0; k < 4; ++k) mCurves[kCurveModeFaderM + k][w] = s.modeFaderDb[k].load();

  ++mTickCount;
  mWriteIndex = (w + 1) % kHistoryPoints;
  if (mFill < kHistoryPoints) ++mFill;
}
