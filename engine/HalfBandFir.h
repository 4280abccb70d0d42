#pragma once
// One doubling/halving step of the 4x oversampler: a linear-phase half-band
// low-pass of N taps (N odd, 65 in use) with its cut-off at a quarter of the
// higher of its two rates, delaying by (N - 1) / 2 samples of that rate.
// Upsample doubles the rate of one channel (zero insertion, gain 2); Downsample
// halves it. Each direction keeps its own history per channel.
//
// Prepare and Design run where the engine is prepared and allocate only when
// storage grows; Upsample and Downsample run on the audio thread (noexcept, no
// allocation). Samples are floats; coefficients, history and sums are doubles.
//
// Apart from the centre, the coefficients of one phase are zero (to rounding),
// so every output is either the centre tap alone or a symmetric dot product over
// the other phase. The dense sums run four outputs at a time, in one AVX register
// where the processor has it, else two SSE2 registers, with identical results;
// they match the direct N-tap sum to within rounding.
#include <span>
#include <vector>

class HalfBandFir {
 public:
  // taps | 1 taps (at least 3), a fresh design, and silent history in both
  // directions for `channels` channels.
  void Prepare(int channels, int taps);

  // Recomputes the coefficients from Taps(): a Blackman-windowed sinc with
  // unit gain at 0 Hz, coefficient i at sample delay i.
  void Design();

  // n samples of `channel` in, 2n out. The inserted zeros and a gain of 2 keep
  // the level.
  void Upsample(const float* in, float* out, int n, int channel) noexcept;

  // 2n samples of `channel` in, n out: each output is the filter right after an
  // even-indexed input has entered; the odd one that follows counts from the
  // next output on.
  void Downsample(const float* in, float* out, int n, int channel) noexcept;

  int Taps() const { return mTaps; }
  std::span<const double> Coefficients() const { return mCoef; }

 private:
  static constexpr int kChunk = 256;        // lower-rate samples staged as doubles per pass

  // One staged stream: history, a chunk, and room for the outputs computed past
  // the chunk's end in the last group of four (they are not stored).
  int Stride() const { return mHistory + kChunk + 3; }

  int mTaps = 0;
  int mChannels = 0;
  std::vector<double> mCoef;

  // Polyphase form. The dense phase holds the taps of the other parity than the
  // centre; its first half, each value twice (one per SSE2 lane), in mHalfCoef.
  std::vector<double> mHalfCoef;
  int mDenseSlot = 1;    // parity of the dense taps: the upsampled slot they feed
  int mDenseTaps = 0;    // D
  int mCentreDelay = 0;  // (N - 1) / 4: delay of the centre tap, in lower-rate samples
  double mCentre = 0.0;
  int mHistory = 0;  // lower-rate samples kept before each pass

  // Per channel: the up direction's input; the down direction's dense and centre
  // streams (each Stride() long), and the odd input that enters before the next
  // even one.
  std::vector<double> mUp;
  std::vector<double> mDown;
  std::vector<double> mDownCarry;
};
