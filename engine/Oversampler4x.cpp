#include "Oversampler4x.h"

#include <algorithm>
#include <cmath>

void Oversampler4x::Prepare(int channels, int maxFrames) {
  mChannels = std::max(channels, 0);
  mMaxFrames = std::max(maxFrames, 0);
  mStage1.Prepare(mChannels, kHalfBandTaps);
  mStage2.Prepare(mChannels, kHalfBandTaps);
  const auto count = static_cast<std::size_t>(mChannels);
  const auto frames = static_cast<std::size_t>(mMaxFrames);
  mBuf2x.assign(count * 2 * frames, 0.0f);
  mBuf4x.assign(count * 4 * frames, 0.0f);
  mPtr2x.resize(count);
  mPtr4x.resize(count);
  for (std::size_t c = 0; c < count; ++c) {
    mPtr2x[c] = mBuf2x.data() + c * 2 * frames;
    mPtr4x[c] = mBuf4x.data() + c * 4 * frames;
  }
}

void Oversampler4x::Upsample(const float* const* buffers, int n) noexcept {
  n = std::min(n, mMaxFrames);
  if (n <= 0) return;
  for (int c = 0; c < mChannels; ++c) {
    float* rate2x = mPtr2x[static_cast<std::size_t>(c)];
    mStage1.Upsample(buffers[c], rate2x, n, c);
    mStage2.Upsample(rate2x, mPtr4x[static_cast<std::size_t>(c)], 2 * n, c);
  }
}

void Oversampler4x::Downsample(float* const* buffers, int n) noexcept {
  n = std::min(n, mMaxFrames);
  if (n <= 0) return;
  for (int c = 0; c < mChannels; ++c) {
    float* rate2x = mPtr2x[static_cast<std::size_t>(c)];
    mStage2.Downsample(mPtr4x[static_cast<std::size_t>(c)], rate2x, 2 * n, c);
    mStage1.Downsample(rate2x, buffers[c], n, c);
  }
}

int Oversampler4x::LatencySamples() const { return LatencyFor(mStage1.Taps(), mStage2.Taps()); }

int Oversampler4x::LatencyFor(int taps1, int taps2) {
  const int half1 = (taps1 - 1) / 2;
  const int half2 = (taps2 - 1) / 2;
  return static_cast<int>(std::lround(2.0 * (half2 * 0.25 + half1 * 0.5)));
}
