#include "BypassPath.h"

#include <algorithm>
#include <cmath>

namespace iplug {

void BypassPath::Prepare(int channels, int maxFrames, int latency, double sampleRate, bool bypassed) {
  mLatency = std::max(0, latency);
  mMaxFrames = std::max(0, maxFrames);
  mRing.resize(static_cast<std::size_t>(std::max(0, channels)));
  mDelayed.resize(mRing.size());
  for (std::vector<double>& ring : mRing) ring.assign(static_cast<std::size_t>(mLatency), 0.0);
  for (std::vector<double>& delayed : mDelayed) delayed.assign(static_cast<std::size_t>(mMaxFrames), 0.0);
  const double fadeFrames = std::round(kBypassFadeSeconds * sampleRate);
  mFadeStep = fadeFrames >= 1.0 ? 1.0 / fadeFrames : 1.0;
  Reset(bypassed);
}

void BypassPath::Reset(bool bypassed) noexcept {
  for (std::vector<double>& ring : mRing) std::fill(ring.begin(), ring.end(), 0.0);
  mRingPos = 0;
  mAmount = bypassed ? 1.0 : 0.0;
}

template <class T>
void BypassPath::Delay(const T* const* inputs, int nIn, int nFrames) noexcept {
  nFrames = std::min(nFrames, mMaxFrames);
  if (nFrames <= 0) return;
  const int channels = static_cast<int>(mRing.size());
  for (int c = 0; c < channels; ++c) {
    double* delayed = mDelayed[static_cast<std::size_t>(c)].data();
    const T* in = nIn > 0 ? inputs[std::min(c, nIn - 1)] : nullptr;
    if (mLatency == 0) {
      if (in) std::copy_n(in, nFrames, delayed);
      else std::fill_n(delayed, nFrames, 0.0);
      continue;
    }
    double* ring = mRing[static_cast<std::size_t>(c)].data();
    int pos = mRingPos;
    for (int k = 0; k < nFrames; ++k) {
      delayed[k] = ring[pos];
      ring[pos] = in ? in[k] : 0.0;
      if (++pos == mLatency) pos = 0;
    }
  }
  if (mLatency > 0) mRingPos = static_cast<int>((mRingPos + static_cast<long long>(nFrames)) % mLatency);
}

template <class T>
void BypassPath::Mix(T* const* outputs, int nOut, int nFrames, bool bypassed) noexcept {
  nFrames = std::min(nFrames, mMaxFrames);
  nOut = std::min(nOut, static_cast<int>(mDelayed.size()));
  const double target = bypassed ? 1.0 : 0.0;
  if (nFrames <= 0 || (mAmount == target && !bypassed)) return;
  if (mAmount == target) {
    for (int c = 0; c < nOut; ++c) {
      const double* delayed = mDelayed[static_cast<std::size_t>(c)].data();
      for (int k = 0; k < nFrames; ++k) outputs[c][k] = static_cast<T>(delayed[k]);
    }
    return;
  }
  const double step = bypassed ? mFadeStep : -mFadeStep;
  double amount = mAmount;
  for (int c = 0; c < nOut; ++c) {
    const double* delayed = mDelayed[static_cast<std::size_t>(c)].data();
    T* out = outputs[c];
    amount = mAmount;
    for (int k = 0; k < nFrames; ++k) {
      amount = std::clamp(amount + step, 0.0, 1.0);
      const double processed = out[k];
      out[k] = static_cast<T>(processed + (delayed[k] - processed) * amount);
    }
  }
  if (nOut <= 0) amount = std::clamp(mAmount + step * nFrames, 0.0, 1.0);
  mAmount = amount;
}

template void BypassPath::Delay(const float* const*, int, int) noexcept;
template void BypassPath::Delay(const double* const*, int, int) noexcept;
template void BypassPath::Mix(float* const*, int, int, bool) noexcept;
template void BypassPath::Mix(double* const*, int, int, bool) noexcept;

}  // namespace iplug
