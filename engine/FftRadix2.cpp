#include "FftRadix2.h"

#include <emmintrin.h>

#include <cmath>
#include <numbers>
#include <utility>

namespace {

void BitReversePermute(float* data, int n) noexcept {
  int j = 0;
  for (int i = 1; i < n; ++i) {
    int b = n / 2;
    while ((j & b) != 0) {
      j &= ~b;
      b /= 2;
    }
    j |= b;
    if (i < j) {
      std::swap(data[2 * i], data[2 * j]);
      std::swap(data[2 * i + 1], data[2 * j + 1]);
    }
  }
}

// One complex value (two floats) in the low half of a register, and back.
__m128 LoadPair(const float* p) noexcept { return _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(p)); }
void StorePair(float* p, __m128 v) noexcept { _mm_storel_pi(reinterpret_cast<__m64*>(p), v); }

}  // namespace

void FftRadix2(float* data, int n) noexcept {
  BitReversePermute(data, n);
  for (int len = 2; len <= n; len *= 2) {
    const double theta = -2.0 * std::numbers::pi / len;
    const double wr = std::cos(theta);
    const double wi = std::sin(theta);
    const int half = len / 2;
    // The twiddle sequence restarts at (1, 0) in every block, so the blocks
    // share it: walk k outside and the blocks inside.
    double cr = 1.0;
    double ci = 0.0;
    for (int k = 0; k < half; ++k) {
      // One butterfly as a pair of doubles (re, im): t = v.re * (cr, ci) + v.im * (-ci, cr),
      // the same products and sums as the scalar form.
      const __m128d w = _mm_set_pd(ci, cr);
      const __m128d wTurned = _mm_set_pd(cr, -ci);
      for (int s = 0; s + len <= n; s += len) {
        float* const a = data + 2 * (s + k);
        float* const b = a + 2 * half;
        const __m128d u = _mm_cvtps_pd(LoadPair(a));
        const __m128d v = _mm_cvtps_pd(LoadPair(b));
        const __m128d t = _mm_add_pd(_mm_mul_pd(_mm_unpacklo_pd(v, v), w), _mm_mul_pd(_mm_unpackhi_pd(v, v), wTurned));
        StorePair(a, _mm_cvtpd_ps(_mm_add_pd(u, t)));
        StorePair(b, _mm_cvtpd_ps(_mm_sub_pd(u, t)));
      }
      const double nr = cr * wr - ci * wi;
      ci = cr * wi + ci * wr;
      cr = nr;
    }
  }
}
