#pragma once
// The audio engine: loudness measurement (K- and C-weighted momentary, short-term,
// integrated, custom window, loudness range), the gain rider, the compressor, the
// 4x-oversampled true-peak limiter with the true-peak guard at its output, output
// metering and the spectrum analyser. Settings are cleaned as they come in.
//
// Threads: Prepare runs while no block is processed (it allocates only when the
// sample rate or the block length needs more storage); Process runs on the audio
// thread and never allocates, locks or waits; the two reset requests and every
// meter read come from the user-interface thread. Meter values are published
// through atomics (MeterSnapshot, spectrum cells).
#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include "Biquad.h"
#include "ControlValue.h"
#include "EngineSettings.h"
#include "GainRider.h"
#include "GlueCompressor.h"
#include "LoudnessHistogram.h"
#include "MeterSnapshot.h"
#include "Oversampler4x.h"
#include "PowerRing.h"
#include "SpectrumAnalyser.h"
#include "TailRing.h"
#include "TruePeakGuard.h"
#include "TruePeakLimiter.h"

// Two channels of one weighted signal.
using ChannelRing = std::array<PowerRing, 2>;
using ChannelTailRing = std::array<TailRing, 2>;

class LoudnessEngine {
 public:
  static constexpr double kDefaultSampleRate = 48000.0;  // until the first Prepare

  LoudnessEngine();
  LoudnessEngine(const LoudnessEngine&) = delete;
  LoudnessEngine& operator=(const LoudnessEngine&) = delete;

  // Designs the filters for sampleRate (Hz), sizes every buffer for blocks of up to
  // maxFrames frames and restarts every measurement.
  void Prepare(double sampleRate, int maxFrames);

  // Processes `frames` frames in place. buffers: two arrays (for a mono signal the
  // second holds a copy of the first); channels: 1 or 2 (more count as 2).
  // Ignored before Prepare, for frames outside 1..MaxFrames() and channels <= 0.
  // Non-finite samples count as silence; settings are taken as Cleaned(settings).
  void Process(float* const* buffers, int channels, int frames, const EngineSettings& settings) noexcept;

  // Requests from the user-interface thread, taken up at the start of the next block.
  void ResetIntegrated() noexcept;     // restarts both integrated measurements
  void ResetLoudnessRange() noexcept;  // restarts both loudness ranges

  const MeterSnapshot& Snapshot() const { return mSnapshot; }
  const SpectrumCells& Spectrum() const { return mSpectrumCells; }

  bool IsPrepared() const { return mPrepared; }
  double SampleRate() const { return mSampleRate; }
  int MaxFrames() const { return mMaxFrames; }
  // Delay of the signal path in base-rate samples: oversampling filters, the
  // limiter's look-ahead and the output's true-peak guard.
  int LatencySamples() const;
  // The same for an engine prepared at sampleRate (Hz).
  static int LatencyFor(double sampleRate);

  // Loudness in LUFS of a mean square; -70 at or below 1e-10.
  static double LoudnessOfMeanSquare(double meanSquare);
  // Loudness of a whole ring, the channels' powers added.
  static double RingLoudness(const ChannelRing& ring, int channels);
  static double IntegratedFromHistogram(const LoudnessHistogram& h) { return HistogramIntegrated(h); }
  static float RangeFromHistogram(const LoudnessHistogram& h) { return HistogramRange(h); }

 private:
  struct TickPoint {
    int frame = 0;  // frames of the block before the tick
    double momentaryK = kMeterFloor, momentaryC = kMeterFloor, shortK = kMeterFloor, shortOut = kMeterFloor;
    bool momentaryFull = false, shortFull = false;
  };
  struct BlockEnergy {
    double k = 0.0, c = 0.0;
  };

  void TakeResetRequests() noexcept;
  void ApplyInputGain(float* const* buffers, int ch, int n, float inputGainDb) noexcept;
  void ApplyRiderGain(float* const* buffers, int ch, int n) noexcept;
  void SetCustomWindow(float customMs) noexcept;
  int PlanTicks(int n) noexcept;
  BlockEnergy WeightInput(float* const* buffers, int ch, int n) noexcept;
  void PushWeightedInput(int ch, int begin, int end) noexcept;
  void WeightOutput(float* const* buffers, int ch, int n) noexcept;
  void UpdatePresence(const BlockEnergy& e, bool cWeighted, int n) noexcept;
  void UpdateLoudnessValues(int ch) noexcept;
  void RideGain(const EngineSettings& s, int n) noexcept;
  void LimitTruePeaks(float* const* buffers, int ch, int n, float ceilingDb) noexcept;
  void UpdatePeakHolds(float inL, float inR, float outL, float outR, int n) noexcept;
  void UpdateDisplay(bool cWeighted, int n) noexcept;
  void AddTicks() noexcept;

  // Published meter values.
  MeterSnapshot mSnapshot;
  SpectrumCells mSpectrumCells;

  bool mPrepared = false;
  double mSampleRate = kDefaultSampleRate;
  int mMaxFrames = 0;

  // Weighting filters and their states per channel.
  Biquad mShelf, mHighPass, mCWeight;
  std::array<BiquadState, 2> mShelfState{}, mHighPassState{}, mCState1{}, mCState2{};
  std::array<BiquadState, 2> mOutShelfState{}, mOutHighPassState{};

  // Weighted input and output.
  ChannelRing mRingK400, mRingK3s, mRingC400, mRingC3s, mRingOut3s;
  ChannelTailRing mRingK10s, mRingC10s;  // sources of the custom window
  int mLen400 = 1, mLen3s = 1, mLen10s = 1;
  std::array<std::vector<float>, 2> mWeightedK, mWeightedC, mWeightedOut;  // this block's weighted samples

  // Frames of the blocks whose block loudness was above the absolute gate, per weighting, since
  // the normaliser's integrated measurement last restarted.
  std::int64_t mGatedSamplesK = 0, mGatedSamplesC = 0;
  LoudnessHistogram mHistLraIn, mHistLraOut;
  LoudnessHistogram mHistNormK, mHistNormC;        // restarted after silence
  LoudnessHistogram mHistDisplayK, mHistDisplayC;  // never restarted by silence
  // Integrated values of the histograms, recomputed only when these change.
  double mIntegratedNormK = kMeterFloor, mIntegratedNormC = kMeterFloor;
  double mIntegratedDisplayK = kMeterFloor, mIntegratedDisplayC = kMeterFloor;
  bool mNormHistogramsChanged = false, mDisplayHistogramsChanged = false;

  int mLraAccum = 0;     // frames since the last 100 ms tick, below the tick period
  int mTickPeriod = 1;   // frames per 100 ms
  int mDisplayAccum = 0; // frames since the last display update
  std::int64_t mFramesSincePrepare = 0;
  std::vector<TickPoint> mTicks;  // the ticks of the current block
  int mTickCount = 0;

  GainRider mRider;
  // From the settings and the block length, computed again only when these change.
  ControlValue<float> mInputGainTarget, mCeilingLinear;
  ControlValue<int> mPeakHoldDecay;
  double mInputGain = 1.0;    // linear input gain the previous block ramped to
  double mAppliedGain = 1.0;  // the rider's gain the previous block ramped to
  std::int64_t mPresentSamples = 0, mSilentSamples = 0;
  bool mPresent = false;
  double mBlockLoudness = -200.0;  // of the current weighting
  double mPeakHoldInL = 0.0, mPeakHoldInR = 0.0, mPeakHoldOutL = 0.0, mPeakHoldOutR = 0.0;

  // Loudness values of the current block.
  double mMomentaryK = kMeterFloor, mMomentaryC = kMeterFloor, mShortK = kMeterFloor, mShortC = kMeterFloor;
  double mCustomK = kMeterFloor, mCustomC = kMeterFloor;

  GlueCompressor mCompressor;
  Oversampler4x mOversampler;
  TruePeakLimiter mLimiter;
  TruePeakGuard mGuard;
  SpectrumAnalyser mAnalyser;

  std::atomic<unsigned> mResetRequests{0};
};
