#include "TruePeakGuard.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int kHalf = TruePeakGuard::kHalfSpan;
constexpr int kMeter4xHalf = 6;        // reach of the meters' interpolations
constexpr int kMeter2xHalf = 12;
// EstimatePeaks reads every pair of the window for the 2x meter.
static_assert(kMeter2xHalf == kHalf && kMeter4xHalf < kHalf);
constexpr int kBlock = 4;              // estimates computed together
constexpr double kKaiserBeta = 5.0;    // the long window's trade between ripple and reach
constexpr double kRampSeconds = 0.0004;
constexpr double kReleaseSeconds = 0.05;
// Rounding in the running sum must not turn "no reduction" into a tiny one.
constexpr double kUnityTolerance = 1e-9;

double BesselI0(double x) {
  double sum = 1.0, term = 1.0;
  for (int k = 1; k < 40; ++k) {
    const double f = x / (2.0 * k);
    term *= f * f;
    sum += term;
  }
  return sum;
}

double Sinc(double x) { return std::sin(std::numbers::pi * x) / (std::numbers::pi * x); }

// An interpolation at the three points a quarter, a half and three quarters past a
// sample, from the n samples either side of them, folded around the window's centre.
// Sample pair j is window[j] and window[2 kHalf - 1 - j]: with s = their sum and
// d = their difference, the quarter point is u + w and the three-quarter point u - w,
// u = sum(even[j] s), w = sum(odd[j] d), and the half point is sum(half[j] s).
// Pairs before kHalf - n have zero weights. Each weight is stored four times, one
// per lane.
struct FoldedInterpolator {
  using Lanes = std::array<float, 4>;
  alignas(16) std::array<Lanes, kHalf> even{}, odd{}, half{};
};

// kernel(x): the weight of a sample x samples from the point.
template <class Kernel>
FoldedInterpolator Fold(int n, bool unitGain, Kernel kernel) {
  std::array<double, 2 * kHalf> quarter{}, middle{};
  double quarterSum = 0.0, middleSum = 0.0;
  for (int j = kHalf - n; j < kHalf + n; ++j) {
    const int t = j - kHalf + 1;  // sample offset from the one before the point
    quarter[j] = kernel(t - 0.25);
    middle[j] = kernel(t - 0.5);
    quarterSum += quarter[j];
    middleSum += middle[j];
  }
  if (!unitGain) quarterSum = middleSum = 1.0;
  FoldedInterpolator f;
  for (int j = 0; j < kHalf; ++j) {
    const double a = quarter[j] / quarterSum, b = quarter[2 * kHalf - 1 - j] / quarterSum;
    f.even[j].fill(static_cast<float>(0.5 * (a + b)));
    f.odd[j].fill(static_cast<float>(0.5 * (a - b)));
    f.half[j].fill(static_cast<float>(middle[j] / middleSum));
  }
  return f;
}

// Flat to about 0.45 of the sample rate, unit gain at 0 Hz.
const FoldedInterpolator kLong = Fold(kHalf, true, [](double x) {
  const double r = x / kHalf;
  return Sinc(x) * BesselI0(kKaiserBeta * std::sqrt(std::max(0.0, 1.0 - r * r))) / BesselI0(kKaiserBeta);
});
// The forms of BS.1770 meters: Hann-windowed sincs, over 6 samples either side
// at 4x and over 12 at 2x (of the 2x form only the half point). Both run at every
// sample rate.
template <int kReach>
double HannSinc(double x) {
  return Sinc(x) * 0.5 * (1.0 + std::cos(std::numbers::pi * x / kReach));
}
const FoldedInterpolator kMeter4x = Fold(kMeter4xHalf, false, HannSinc<kMeter4xHalf>);
const FoldedInterpolator kMeter2x = Fold(kMeter2xHalf, false, HannSinc<kMeter2xHalf>);

inline __m128 Abs(__m128 v) noexcept { return _mm_andnot_ps(_mm_set1_ps(-0.0f), v); }
inline __m128 MulAdd(__m128 acc, const FoldedInterpolator::Lanes& c, __m128 v) noexcept {
  return _mm_add_ps(acc, _mm_mul_ps(_mm_load_ps(c.data()), v));
}

// An interpolation's points, four windows at a time.
struct PointSums {
  __m128 u = _mm_setzero_ps(), w = _mm_setzero_ps(), half = _mm_setzero_ps();
  void Add(const FoldedInterpolator& f, int j, __m128 s, __m128 d) noexcept {
    u = MulAdd(u, f.even[j], s);
    w = MulAdd(w, f.odd[j], d);
    AddHalf(f, j, s);
  }
  void AddHalf(const FoldedInterpolator& f, int j, __m128 s) noexcept { half = MulAdd(half, f.half[j], s); }
  // The largest magnitude of the three points: max(|u + w|, |u - w|) = |u| + |w|.
  __m128 Peak() const noexcept { return _mm_max_ps(_mm_add_ps(Abs(u), Abs(w)), Abs(half)); }
};

}  // namespace

int TruePeakGuard::RampFor(double sampleRate) {
  const double ramp = std::trunc(sampleRate * kRampSeconds);
  return ramp >= 1.0 ? static_cast<int>(std::min(ramp, 1e6)) : 1;
}

int TruePeakGuard::LatencyFor(double sampleRate) { return RampFor(sampleRate) + 2 * kHalfSpan - 2; }

void TruePeakGuard::Prepare(double sampleRate, double ceilingLinear, int channels) {
  mCeiling = ceilingLinear;
  mChannels = std::max(channels, 0);
  mRamp = RampFor(sampleRate);
  mDelay = LatencyFor(sampleRate);
  mRelease = 1.0 - std::exp(-1.0 / (std::max(sampleRate, 1.0) * kReleaseSeconds));
  // Room past the chunk for the reads of the last group of four estimates.
  mStride = static_cast<std::size_t>(mDelay + kChunk + kBlock);
  mStage.assign(static_cast<std::size_t>(mChannels) * mStride, 0.0f);
  mPeaks.fill(0.0f);

  const double unreduced = 1.0 / ceilingLinear;
  mAllowed.Assign(mDelay + 1, unreduced);
  mReleased = unreduced;
  mRampValues.assign(static_cast<std::size_t>(mRamp), unreduced);
  mRampPos = 0;
  mRampSum = unreduced * mRamp;
  mRampFresh = 0.0;
}

void TruePeakGuard::EstimatePeaks(int channels, int n) noexcept {
  for (int k = 0; k < n; k += kBlock) _mm_storeu_ps(mPeaks.data() + k, _mm_setzero_ps());
  for (int c = 0; c < channels; ++c) {
    // x[k + j], j = 0 .. 2 kHalf - 1: the window of new sample k; its interval
    // starts at x[k + kHalf - 1].
    const float* x = mStage.data() + static_cast<std::size_t>(c) * mStride + mDelay - 2 * kHalf + 1;
    for (int k = 0; k < n; k += kBlock) {
      PointSums flat, meter4x, meter2x;
      // Pairs from the outside in: the flat interpolation and the 2x meter read them
      // all, the 4x meter the inner kMeter4xHalf.
      const auto pair = [&](int j, PointSums* inner) {
        const __m128 a = _mm_loadu_ps(x + k + j), b = _mm_loadu_ps(x + k + 2 * kHalf - 1 - j);
        const __m128 s = _mm_add_ps(a, b), d = _mm_sub_ps(a, b);
        flat.Add(kLong, j, s, d);
        meter2x.AddHalf(kMeter2x, j, s);
        if (inner) inner->Add(kMeter4x, j, s, d);
      };
#pragma GCC unroll 16
      for (int j = 0; j < kHalf - kMeter4xHalf; ++j) pair(j, nullptr);
#pragma GCC unroll 16
      for (int j = kHalf - kMeter4xHalf; j < kHalf; ++j) pair(j, &meter4x);
      const __m128 sample = Abs(_mm_loadu_ps(x + k + kHalf - 1));
      const __m128 peak =
          _mm_max_ps(_mm_max_ps(sample, flat.Peak()), _mm_max_ps(meter4x.Peak(), meter2x.Peak()));
      _mm_storeu_ps(mPeaks.data() + k, _mm_max_ps(_mm_loadu_ps(mPeaks.data() + k), peak));
    }
  }
}

double TruePeakGuard::Process(float* const* buffers, int channels, int frames) noexcept {
  if (frames <= 0 || mRampValues.empty()) return 1.0;  // nothing to do, or not prepared
  const int used = std::clamp(channels, 0, mChannels);
  const std::size_t stride = mStride;
  const double ceiling = mCeiling;
  const double release = mRelease;
  const int ramp = mRamp;
  const double perRamp = 1.0 / ramp;
  double* const rampValues = mRampValues.data();
  double released = mReleased, sum = mRampSum, fresh = mRampFresh;
  int rampPos = mRampPos;
  double smallest = 1.0;

  for (int offset = 0; offset < frames; offset += kChunk) {
    const int n = std::min(frames - offset, kChunk);
    for (int c = 0; c < used; ++c)
      std::copy_n(buffers[c] + offset, n, mStage.data() + static_cast<std::size_t>(c) * stride + mDelay);
    EstimatePeaks(used, n);

    for (int k = 0; k < n; ++k) {
      const double held = mAllowed.Next(1.0 / std::max(ceiling, static_cast<double>(mPeaks[k])));
      released = held < released ? held : released + (held - released) * release;
      sum += released - rampValues[rampPos];
      fresh += released;
      rampValues[rampPos] = released;
      if (++rampPos == ramp) {
        // Renewed from what was written since the last wrap: rounding never accumulates.
        rampPos = 0;
        sum = fresh;
        fresh = 0.0;
      }
      const double wanted = ceiling * sum * perRamp;
      const double gain = wanted < 1.0 - kUnityTolerance ? wanted : 1.0;
      for (int c = 0; c < used; ++c) {
        const float delayed = mStage[static_cast<std::size_t>(c) * stride + static_cast<std::size_t>(k)];
        buffers[c][offset + k] = static_cast<float>(static_cast<double>(delayed) * gain);
      }
      smallest = std::min(smallest, gain);
    }

    for (int c = 0; c < used; ++c) {
      float* stage = mStage.data() + static_cast<std::size_t>(c) * stride;
      std::copy(stage + n, stage + n + mDelay, stage);
    }
  }

  mReleased = released;
  mRampSum = sum;
  mRampFresh = fresh;
  mRampPos = rampPos;
  return smallest;
}
