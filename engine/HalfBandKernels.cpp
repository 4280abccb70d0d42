#include "HalfBandKernels.h"

#include <immintrin.h>

namespace {

// Dense-phase sums of `count` consecutive outputs (a multiple of four), the first of
// which has its newest sample at p[0], into out. coef holds the first `half`
// coefficients, each twice (one per SSE2 lane); the taps pair up symmetrically,
// coefficient j weighing p[-j] and p[j - (2 half - 1)]. kHalf > 0 fixes half at
// compile time. Even and odd j accumulate apart and add at the end, in the same
// order in both versions, so they give identical results.
template <int kHalf>
void DenseSumsSse2(const double* p, const double* coef, int half, int count, double* out) noexcept {
  const int h = kHalf > 0 ? kHalf : half;
  const double* q = p - (2 * h - 1);
  for (int i = 0; i < count; i += 4, p += 4, q += 4) {
    __m128d a0 = _mm_setzero_pd(), a1 = _mm_setzero_pd();  // even j
    __m128d b0 = _mm_setzero_pd(), b1 = _mm_setzero_pd();  // odd j
    int j = 0;
#pragma GCC unroll 8
    for (; j + 1 < h; j += 2) {
      const __m128d c0 = _mm_loadu_pd(coef + 2 * j);
      const __m128d c1 = _mm_loadu_pd(coef + 2 * j + 2);
      a0 = _mm_add_pd(a0, _mm_mul_pd(c0, _mm_add_pd(_mm_loadu_pd(p - j), _mm_loadu_pd(q + j))));
      a1 = _mm_add_pd(a1, _mm_mul_pd(c0, _mm_add_pd(_mm_loadu_pd(p + 2 - j), _mm_loadu_pd(q + 2 + j))));
      b0 = _mm_add_pd(b0, _mm_mul_pd(c1, _mm_add_pd(_mm_loadu_pd(p - j - 1), _mm_loadu_pd(q + j + 1))));
      b1 = _mm_add_pd(b1, _mm_mul_pd(c1, _mm_add_pd(_mm_loadu_pd(p + 1 - j), _mm_loadu_pd(q + 3 + j))));
    }
    if (j < h) {
      const __m128d c0 = _mm_loadu_pd(coef + 2 * j);
      a0 = _mm_add_pd(a0, _mm_mul_pd(c0, _mm_add_pd(_mm_loadu_pd(p - j), _mm_loadu_pd(q + j))));
      a1 = _mm_add_pd(a1, _mm_mul_pd(c0, _mm_add_pd(_mm_loadu_pd(p + 2 - j), _mm_loadu_pd(q + 2 + j))));
    }
    _mm_storeu_pd(out + i, _mm_add_pd(a0, b0));
    _mm_storeu_pd(out + i + 2, _mm_add_pd(a1, b1));
  }
}

// The same with four outputs per AVX register, for processors that have it.
template <int kHalf>
__attribute__((target("avx"))) void DenseSumsAvx(const double* p, const double* coef, int half, int count,
                                                 double* out) noexcept {
  const int h = kHalf > 0 ? kHalf : half;
  const double* q = p - (2 * h - 1);
  for (int i = 0; i < count; i += 4, p += 4, q += 4) {
    __m256d a = _mm256_setzero_pd(), b = _mm256_setzero_pd();
    int j = 0;
#pragma GCC unroll 8
    for (; j + 1 < h; j += 2) {
      const __m256d c0 = _mm256_broadcast_sd(coef + 2 * j);
      const __m256d c1 = _mm256_broadcast_sd(coef + 2 * j + 2);
      a = _mm256_add_pd(a, _mm256_mul_pd(c0, _mm256_add_pd(_mm256_loadu_pd(p - j), _mm256_loadu_pd(q + j))));
      b = _mm256_add_pd(b, _mm256_mul_pd(c1, _mm256_add_pd(_mm256_loadu_pd(p - j - 1), _mm256_loadu_pd(q + j + 1))));
    }
    if (j < h) {
      const __m256d c0 = _mm256_broadcast_sd(coef + 2 * j);
      a = _mm256_add_pd(a, _mm256_mul_pd(c0, _mm256_add_pd(_mm256_loadu_pd(p - j), _mm256_loadu_pd(q + j))));
    }
    _mm256_storeu_pd(out + i, _mm256_add_pd(a, b));
  }
}

template <int kHalf>
DenseSumsFunction Pick(bool avx) {
  return avx ? DenseSumsAvx<kHalf> : DenseSumsSse2<kHalf>;
}

// Chosen once, at load time: the 65-tap design unrolled, any other length generic.
constexpr int kUnrolledDenseTaps = 32;
const bool kHaveAvx = [] {
  __builtin_cpu_init();  // needed before main
  return __builtin_cpu_supports("avx") != 0;
}();
const DenseSumsFunction kUnrolled = Pick<kUnrolledDenseTaps / 2>(kHaveAvx);
const DenseSumsFunction kAnyLength = Pick<0>(kHaveAvx);

}  // namespace

DenseSumsFunction DenseSumsFor(int denseTaps, EDenseSumsIsa isa) {
  const bool unrolled = denseTaps == kUnrolledDenseTaps;
  switch (isa) {
    case EDenseSumsIsa::kSse2: return unrolled ? DenseSumsSse2<kUnrolledDenseTaps / 2> : DenseSumsSse2<0>;
    case EDenseSumsIsa::kAvx: return unrolled ? DenseSumsAvx<kUnrolledDenseTaps / 2> : DenseSumsAvx<0>;
    case EDenseSumsIsa::kBest: break;
  }
  return unrolled ? kUnrolled : kAnyLength;
}

bool HaveAvx() { return kHaveAvx; }
