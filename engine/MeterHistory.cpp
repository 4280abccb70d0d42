#include "MeterHistory.h"

#include <cmath>

#include "LoudnessEngine.h"

namespace {

constexpr float kSmoothing = 0.25f;
constexpr float kPeakFall = 0.35f;

void SmoothTowards(float& value, float target, float amount) { value = value + (target - value) * amount; }

// Loudness after the fader, for curves 0 to 3: at most 6 (also for NaN), at least the meter floor.
float CurveLoudness(float value) {
  if (!(value < 6.0f)) value = 6.0f;
  return value < kMeterFloor ? kMeterFloor : value;
}

}  // namespace

MeterHistory::MeterHistory()
    : mMomentary(kMeterFloor), mShortTerm(kMeterFloor), mIntegrated(kMeterFloor), mCustom(kMeterFloor), mFaderDb(0.0f),
      mPeakInL(kMeterFloor), mPeakInR(kMeterFloor), mPeakOutL(kMeterFloor), mPeakOutR(kMeterFloor),
      mLraIn(0.0f), mLraOut(0.0f), mLimiterGrDb(0.0f), mOutputIntegrated(kMeterFloor), mCompGrDb(0.0f),
      mCustomRaw(kMeterFloor), mMeasuredSamples(0), mSampleRate(48000.0), mCurves{}, mWriteIndex(0), mFill(0),
      mTickCount(0), mView(0), mShowMomentary(true), mShowShort(true), mShowIntegrated(true),
      mShowCustom(true), mShowFader(true), mCompPanelOpen(false), mLastBlockCounter(0) {
  for (int c = 0; c < kNumCurves; ++c) mCurves[c].fill(c <= kCurveCustom ? kMeterFloor : 0.0f);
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
    for (float* peak : {&mPeakInL, &mPeakInR, &mPeakOutL, &mPeakOutR}) SmoothTowards(*peak, kMeterFloor, kPeakFall);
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
