#pragma once
// The last stage of the limiter path, at the base rate: keeps the true peak of the
// output within the ceiling. The 4x limiter holds its own samples within the
// ceiling, but the way back down to the base rate rings, most where it had to clip;
// this stage measures what actually leaves and takes out the rest.
//
// The true peak of each sample interval is estimated from the sample and three
// points between it and the next, each the largest of three interpolations: a long,
// flat one (a Kaiser-windowed sinc reaching kHalfSpan samples either side) and the
// forms of BS.1770 meters (Hann-windowed sincs reaching 6 samples at 4x and 12 at
// 2x), so that neither the signal's reconstruction nor such a meter sees the
// ceiling passed. A gain looks ahead by Latency() samples: it follows the smallest
// gain that the newest intervals need, held long enough and ramped (a moving
// average over 0.4 ms) so that it already stands at that value, unchanged, over
// every sample the interpolation of a peak's interval reads. A 50 ms release
// brings it back. Below the ceiling the signal passes bit for bit. A lowered
// ceiling applies at once to every sample that leaves afterwards.
//
// Prepare allocates only when storage grows; SetCeiling and Process run on the
// audio thread (noexcept, no allocation) on finite samples. Rates in Hz, ceiling
// and gains linear, frames and the latency in base-rate samples.
#include <array>
#include <vector>

#include "SlidingMinimum.h"

class TruePeakGuard {
 public:
  static constexpr int kHalfSpan = 12;  // interpolator taps either side of an interval

  // Silent history for `channels` channels, no gain reduction; ceilingLinear > 0.
  void Prepare(double sampleRate, double ceilingLinear, int channels);

  void SetCeiling(double linear) noexcept { mCeiling = linear; }

  // Guards `frames` samples of the first `channels` buffers in place (at most the
  // prepared channels), with one gain for all; returns the smallest gain applied
  // during the call, 1 when frames <= 0.
  double Process(float* const* buffers, int channels, int frames) noexcept;

  int Latency() const { return mDelay; }
  // The delay of a guard prepared for sampleRate.
  static int LatencyFor(double sampleRate);

 private:
  static constexpr int kChunk = 256;  // samples staged per pass
  static int RampFor(double sampleRate);

  // Largest true-peak estimate over the channels for each of n new samples staged
  // after the history.
  void EstimatePeaks(int channels, int n) noexcept;

  double mCeiling = 1.0;
  int mChannels = 0;
  int mRamp = 1;    // B: samples over which the gain ramps
  int mDelay = 0;   // B + 2 kHalfSpan - 2
  double mRelease = 0.0;

  // Per channel, mStride apart: the newest mDelay samples, then the chunk being
  // processed, then room for the reads of the last group of estimates.
  std::vector<float> mStage;
  std::size_t mStride = 0;
  std::array<float, kChunk> mPeaks{};

  // The gain, kept per unit ceiling: what each interval allows is 1 / max(ceiling, peak).
  SlidingMinimum<double> mAllowed;  // over the newest mDelay + 1 intervals
  double mReleased = 1.0;           // follows the held value down at once, up with the release
  std::vector<double> mRampValues;  // the last mRamp released values
  int mRampPos = 0;
  double mRampSum = 0.0;    // of mRampValues
  double mRampFresh = 0.0;  // of the values written since mRampPos last wrapped
};
