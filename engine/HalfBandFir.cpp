#include "HalfBandFir.h"

#include "HalfBandKernels.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int kBlock = 4;  // outputs computed together

constexpr int RoundUpToBlock(int n) { return (n + kBlock - 1) / kBlock * kBlock; }

// Four floats from two pairs of doubles.
inline __m128 Narrow(__m128d lo, __m128d hi) noexcept {
  return _mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi));
}

// dst[k] = src[k] for k < n.
inline void Widen(const float* src, double* dst, int n) noexcept {
  int k = 0;
  for (; k + 4 <= n; k += 4) {
    const __m128 v = _mm_loadu_ps(src + k);
    _mm_storeu_pd(dst + k, _mm_cvtps_pd(v));
    _mm_storeu_pd(dst + k + 2, _mm_cvtps_pd(_mm_movehl_ps(v, v)));
  }
  for (; k < n; ++k) dst[k] = src[k];
}

// even[k] = src[2k] and odd[k] = src[2k + 1] for k < n.
inline void Deinterleave(const float* src, double* even, double* odd, int n) noexcept {
  int k = 0;
  for (; k + 2 <= n; k += 2) {
    const __m128 v = _mm_loadu_ps(src + 2 * k);
    const __m128d first = _mm_cvtps_pd(v);
    const __m128d second = _mm_cvtps_pd(_mm_movehl_ps(v, v));
    _mm_storeu_pd(even + k, _mm_unpacklo_pd(first, second));
    _mm_storeu_pd(odd + k, _mm_unpackhi_pd(first, second));
  }
  if (k < n) {
    even[k] = src[2 * k];
    odd[k] = src[2 * k + 1];
  }
}

}  // namespace

void HalfBandFir::Prepare(int channels, int taps) {
  mTaps = taps;
  mChannels = std::max(channels, 0);
  Design();
  mHistory = std::max(mDenseTaps - 1, mCentreDelay);
  const auto streams = static_cast<std::size_t>(mChannels) * static_cast<std::size_t>(Stride());
  mUp.assign(streams, 0.0);
  mDown.assign(2 * streams, 0.0);
  mDownCarry.assign(static_cast<std::size_t>(mChannels), 0.0);
}

void HalfBandFir::Design() {
  mTaps = std::max(mTaps | 1, 3);
  const int n = mTaps;
  const int m = (n - 1) / 2;
  constexpr double kPi = std::numbers::pi;
  mCoef.assign(static_cast<std::size_t>(n), 0.0);
  for (int i = 0; i < n; ++i) {
    const int t = i - m;
    const double s = t == 0 ? 0.5 : std::sin(t * kPi / 2.0) / (t * kPi);
    const double w =
        0.42 - 0.5 * std::cos(2.0 * kPi * i / (n - 1)) + 0.08 * std::cos(4.0 * kPi * i / (n - 1));
    mCoef[static_cast<std::size_t>(i)] = w * s;
  }
  double sum = 0.0;
  for (const double c : mCoef) sum += c;
  if (sum != 0.0)
    for (double& c : mCoef) c /= sum;

  mDenseSlot = (m + 1) & 1;
  mDenseTaps = m - mDenseSlot + 1;
  mCentreDelay = m / 2;
  mCentre = mCoef[static_cast<std::size_t>(m)];
  const int half = mDenseTaps / 2;
  mHalfCoef.resize(static_cast<std::size_t>(2 * half));
  for (int j = 0; j < half; ++j) {
    const double c = mCoef[static_cast<std::size_t>(mDenseSlot + 2 * j)];
    mHalfCoef[static_cast<std::size_t>(2 * j)] = c;
    mHalfCoef[static_cast<std::size_t>(2 * j + 1)] = c;
  }
}

void HalfBandFir::Upsample(const float* in, float* out, int n, int channel) noexcept {
  if (channel < 0 || channel >= mChannels) return;
  const DenseSumsFunction denseSums = DenseSumsFor(mDenseTaps);
  alignas(32) double sums[kChunk + kBlock];
  double* x = mUp.data() + static_cast<std::size_t>(channel) * static_cast<std::size_t>(Stride());
  double* fresh = x + mHistory;
  const double* mid = fresh - mCentreDelay;
  const double* coef = mHalfCoef.data();
  const int half = mDenseTaps / 2;
  const bool denseOdd = mDenseSlot == 1;
  const __m128d two = _mm_set1_pd(2.0);
  const __m128d centre = _mm_set1_pd(2.0 * mCentre);
  while (n > 0) {
    const int len = std::min(n, kChunk);
    Widen(in, fresh, len);
    denseSums(fresh, coef, half, RoundUpToBlock(len), sums);
    for (int i = 0; i < len; i += kBlock) {
      const __m128d dLo = _mm_mul_pd(two, _mm_loadu_pd(sums + i)), dHi = _mm_mul_pd(two, _mm_loadu_pd(sums + i + 2));
      const __m128d cLo = _mm_mul_pd(centre, _mm_loadu_pd(mid + i));
      const __m128d cHi = _mm_mul_pd(centre, _mm_loadu_pd(mid + i + 2));
      const __m128d eLo = denseOdd ? cLo : dLo, oLo = denseOdd ? dLo : cLo;
      const __m128d eHi = denseOdd ? cHi : dHi, oHi = denseOdd ? dHi : cHi;
      const __m128 first = Narrow(_mm_unpacklo_pd(eLo, oLo), _mm_unpackhi_pd(eLo, oLo));
      const __m128 second = Narrow(_mm_unpacklo_pd(eHi, oHi), _mm_unpackhi_pd(eHi, oHi));
      float* o = out + 2 * i;
      if (len - i >= kBlock) {
        _mm_storeu_ps(o, first);
        _mm_storeu_ps(o + 4, second);
      } else {
        alignas(16) float tail[2 * kBlock];
        _mm_store_ps(tail, first);
        _mm_store_ps(tail + 4, second);
        std::copy(tail, tail + 2 * (len - i), o);
      }
    }
    std::copy(x + len, x + len + mHistory, x);
    in += len;
    out += 2 * len;
    n -= len;
  }
}

void HalfBandFir::Downsample(const float* in, float* out, int n, int channel) noexcept {
  if (channel < 0 || channel >= mChannels) return;
  const DenseSumsFunction denseSums = DenseSumsFor(mDenseTaps);
  alignas(32) double sums[kChunk + kBlock];
  const auto stride = static_cast<std::size_t>(Stride());
  double* dense = mDown.data() + 2 * static_cast<std::size_t>(channel) * stride;
  double* centreStream = dense + stride;
  // Output k takes input 2k - 1 (the previous odd one) and input 2k; the dense
  // phase reads one of these two streams, the centre tap the other.
  double* prevOdd = (mDenseSlot == 1 ? dense : centreStream) + mHistory;
  double* even = (mDenseSlot == 1 ? centreStream : dense) + mHistory;
  const double* d = dense + mHistory;
  const double* mid = centreStream + mHistory - mCentreDelay;
  const double* coef = mHalfCoef.data();
  const int half = mDenseTaps / 2;
  const __m128d centre = _mm_set1_pd(mCentre);
  double& carry = mDownCarry[static_cast<std::size_t>(channel)];
  while (n > 0) {
    const int len = std::min(n, kChunk);
    prevOdd[0] = carry;
    Deinterleave(in, even, prevOdd + 1, len);
    carry = prevOdd[len];
    denseSums(d, coef, half, RoundUpToBlock(len), sums);
    for (int k = 0; k < len; k += kBlock) {
      const __m128d lo = _mm_add_pd(_mm_loadu_pd(sums + k), _mm_mul_pd(centre, _mm_loadu_pd(mid + k)));
      const __m128d hi = _mm_add_pd(_mm_loadu_pd(sums + k + 2), _mm_mul_pd(centre, _mm_loadu_pd(mid + k + 2)));
      const __m128 y = Narrow(lo, hi);
      if (len - k >= kBlock) {
        _mm_storeu_ps(out + k, y);
      } else {
        alignas(16) float tail[kBlock];
        _mm_store_ps(tail, y);
        std::copy(tail, tail + (len - k), out + k);
      }
    }
    std::copy(dense + len, dense + len + mHistory, dense);
    std::copy(centreStream + len, centreStream + len + mHistory, centreStream);
    in += 2 * len;
    out += len;
    n -= len;
  }
}
