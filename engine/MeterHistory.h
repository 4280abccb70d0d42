#pragma once
// The user-interface side of the meters: smoothed copies of the engine's snapshot,
// nine curves of the last 60 s (30 points per second) and the editor's lasting
// view state. User-interface thread only; Tick is called 30 times per second
// while an editor is open. Loudness in LUFS, levels in dBFS, gains in dB.
#include <array>
#include <cstdint>

class LoudnessEngine;
struct MeterSnapshot;

constexpr int kHistoryTicksPerSecond = 30;
constexpr int kHistoryPoints = 60 * kHistoryTicksPerSecond;

enum ECurve : int {
  kCurveMomentary = 0,
  kCurveShort,
  kCurveIntegrated,
  kCurveCustom,
  kCurveFader,
  kCurveModeFaderM,
  kCurveModeFaderS,
  kCurveModeFaderI,
  kCurveModeFaderC,
  kNumCurves
};

class MeterHistory {
 public:
  MeterHistory();

  // One tick: reads every snapshot field once and appends a point to each curve.
  void Tick(const LoudnessEngine& engine, double sampleRate);
  void Tick(const MeterSnapshot& snapshot, double sampleRate);

  // Point of age `age` (0 = newest) of a curve; only the newest mFill are valid.
  float Point(int curve, int age) const {
    return mCurves[curve][(mWriteIndex - age + kHistoryPoints - 1) % kHistoryPoints];
  }

  float mMomentary, mShortTerm, mIntegrated, mCustom, mFaderDb;
  float mPeakInL, mPeakInR, mPeakOutL, mPeakOutR;
  float mLraIn, mLraOut;
  float mLimiterGrDb;
  float mOutputIntegrated;
  float mCompGrDb;
  float mCustomRaw;
  std::int64_t mMeasuredSamples;
  double mSampleRate;
  std::array<std::array<float, kHistoryPoints>, kNumCurves> mCurves;
  std::int32_t mWriteIndex;
  std::int32_t mFill;
  std::int64_t mTickCount;

  // Editor view state, kept for the plug-in's lifetime.
  std::int32_t mView;  // orvelui::EGraphView
  bool mShowMomentary, mShowShort, mShowIntegrated, mShowCustom, mShowFader;
  bool mCompPanelOpen;

  std::int32_t mLastBlockCounter;
};
