#pragma once
// The framework's bypass: the host's input delayed by the reported latency, so that
// switching bypass neither shifts the audio in time nor clicks. The input runs through the
// delay on every block, bypassed or not, and the output fades between the processed signal
// and the delayed input over kBypassFadeSeconds.
//
// Threads: Prepare runs where processing is configured (it allocates only when storage
// must grow); Reset, Delay and Mix run on the audio thread and never allocate. Delay and
// Mix take the host's samples, 32- or 64-bit floats; the delay holds them as 64-bit floats
// and the fade computes in them. Sizes and the latency are in frames.
#include <vector>

namespace iplug {

constexpr double kBypassFadeSeconds = 0.01;

class BypassPath {
 public:
  // Room for `channels` channels, blocks of up to maxFrames frames and a delay of latency
  // frames; then Reset.
  void Prepare(int channels, int maxFrames, int latency, double sampleRate, bool bypassed);
  // Clears the delay and ends any fade: fully bypassed or fully processed.
  void Reset(bool bypassed) noexcept;
  int MaxFrames() const noexcept { return mMaxFrames; }

  // Stores nFrames (1..MaxFrames()) frames of input, delayed by the latency, for the next
  // Mix. Channels beyond nIn take the last input channel; with none, silence.
  template <class T>
  void Delay(const T* const* inputs, int nIn, int nFrames) noexcept;
  // Replaces or fades the processed outputs with the stored delayed input, toward the given
  // bypass state.
  template <class T>
  void Mix(T* const* outputs, int nOut, int nFrames, bool bypassed) noexcept;

 private:
  std::vector<std::vector<double>> mRing;     // per channel: the last `latency` input frames
  std::vector<std::vector<double>> mDelayed;  // per channel: the delayed input of this chunk
  int mLatency = 0;
  int mMaxFrames = 0;
  int mRingPos = 0;
  double mAmount = 0.0;  // 0 processed .. 1 bypassed
  double mFadeStep = 1.0;
};

}  // namespace iplug
