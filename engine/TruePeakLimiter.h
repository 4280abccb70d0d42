#pragma once
// Look-ahead limiter at the 4x rate that keeps every sample, and so the peaks
// between base-rate samples, within a ceiling. A delay line of L 4x samples
// (1.5 ms, a whole number of base-rate samples) lets the gain come down before a
// peak leaves; the gain follows the smallest gain that the newest L samples
// need, through two smoothing stages, and a final clip holds every output
// sample within the ceiling, whatever the input (NaN leaves as the ceiling).
//
// Prepare runs where the engine is prepared and allocates only when storage
// grows; SetCeiling and Process run on the audio thread (noexcept, no
// allocation). Rates in Hz, ceiling and gains linear, frames in 4x samples.
#include <vector>

#include "SlidingMinimum.h"

class TruePeakLimiter {
 public:
  // rate4x: 4 x the base rate; ceilingLinear finite and > 0. Gains 1, empty
  // queue, `channels` silent delay lines.
  void Prepare(double rate4x, double ceilingLinear, int channels);

  void SetCeiling(double linear) noexcept { mCeiling = linear; }

  // Limits `frames` 4x samples of the first `channels` buffers in place (channels
  // beyond the delay lines are left alone) and returns the smallest gain applied
  // during the call; 1 when frames <= 0.
  double Process(float* const* buffers, int channels, int frames) noexcept;

  int Lookahead() const { return mLookahead; }                 // L, in 4x samples
  // L for a limiter running at rate4x (Hz).
  static int LookaheadFor(double rate4x);
  int LookaheadBaseSamples() const { return mLookahead / 4; }  // L / 4
  double Gain1() const { return mGain1; }
  double Gain2() const { return mGain2; }  // the gain applied to the output

 private:
  // kChannels > 0 fixes the channel count at compile time; 0 uses `used`.
  template <int kChannels>
  double Run(float* const* buffers, int used, int frames) noexcept;

  double mCeiling = 1.0;
  int mLookahead = 4;
  double mAttack1 = 0.0;
  double mAttack2 = 0.0;
  double mRelease = 0.0;
  double mGain1 = 1.0;
  double mGain2 = 1.0;

  SlidingMinimum<float> mNeeds;  // the smallest needed gain of the newest L samples

  int mChannels = 0;
  std::vector<float> mDelay;  // L frames of mChannels interleaved samples
  int mDelayPos = 0;
};
