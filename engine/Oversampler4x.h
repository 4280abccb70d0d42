#pragma once
// Raises every channel of a chunk from the base rate to 4x in two half-band
// doubling steps, and lowers the 4x signal back in two halving steps. The 4x
// buffers are where the true-peak limiter works in place.
//
// Prepare runs where the engine is prepared and allocates only when storage
// grows; Upsample and Downsample run on the audio thread (noexcept, no
// allocation). n counts base-rate frames (1..maxFrames); LatencySamples() is in
// base-rate samples.
#include <vector>

#include "HalfBandFir.h"

class Oversampler4x {
 public:
  static constexpr int kHalfBandTaps = 65;

  // `channels` channels of silent history, 2x and 4x buffers for maxFrames
  // base-rate frames.
  void Prepare(int channels, int maxFrames);

  // buffers[c] (n samples) to Buffers4x()[c] (4n samples) for every channel.
  void Upsample(const float* const* buffers, int n) noexcept;

  // Buffers4x()[c] (4n samples) back to buffers[c] (n samples) for every channel.
  void Downsample(float* const* buffers, int n) noexcept;

  float* const* Buffers4x() noexcept { return mPtr4x.data(); }

  // Delay of the way up and down, from both stages' tap counts:
  // round(2 * (((N2 - 1) / 2) / 4 + ((N1 - 1) / 2) / 2)); 48 with 65 taps.
  int LatencySamples() const;
  // The same for stages of taps1 (base rate <-> 2x) and taps2 (2x <-> 4x) taps.
  static int LatencyFor(int taps1, int taps2);

  int Channels() const { return mChannels; }
  int MaxFrames() const { return mMaxFrames; }
  const HalfBandFir& Stage1() const { return mStage1; }  // base rate <-> 2x
  const HalfBandFir& Stage2() const { return mStage2; }  // 2x <-> 4x

 private:
  int mChannels = 0;
  int mMaxFrames = 0;
  HalfBandFir mStage1;
  HalfBandFir mStage2;
  std::vector<float> mBuf2x;  // channel c at c * 2 * maxFrames
  std::vector<float> mBuf4x;  // channel c at c * 4 * maxFrames
  std::vector<float*> mPtr2x;
  std::vector<float*> mPtr4x;
};
