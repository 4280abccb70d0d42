#include "GlueCompressor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kFloorDb = -120.0;
constexpr double kDbToLogGain = std::numbers::ln10 / 20.0;  // 10^(x/20) = exp(x * this)

double SmoothingCoefficient(double sampleRate, double timeMs) {
  return std::exp(-1.0 / (sampleRate * timeMs / 1000.0));
}

}  // namespace

void GlueCompressor::Prepare(double sampleRate) {
  mSampleRate = sampleRate;
  mEnvDb = kFloorDb;
  mAvgGrDb = 0.0;
  mAverage = std::exp(-1.0 / (sampleRate * 0.3));  // 300 ms
  mAttack.Reset();
  mRelease.Reset();
}

double GlueCompressor::Process(float* const* buffers, int channels, int n, double thresholdDb,
                               double ratio, double attackMs, double releaseMs) noexcept {
  if (n <= 0) return 0.0;
  const auto coefficient = [this](double ms) { return SmoothingCoefficient(mSampleRate, ms); };
  const double attack = mAttack.Get(attackMs, coefficient);
  const double release = mRelease.Get(releaseMs, coefficient);
  const double average = mAverage;
  const double slope = 1.0 / ratio - 1.0;
  const float* const detect1 = channels > 1 ? buffers[1] : buffers[0];

  double env = mEnvDb;
  double avg = mAvgGrDb;
  double result = 0.0;
  for (int i = 0; i < n; ++i) {
    const auto x = static_cast<double>(std::max(std::fabs(buffers[0][i]), std::fabs(detect1[i])));
    const double v = x > 1e-12 ? 20.0 * std::log10(x) : kFloorDb;
    const double w = v > env ? attack : release;
    env = (1.0 - w) * v + env * w;
    const double gr = GlueStaticGainDb(env - thresholdDb, slope);
    avg = (1.0 - average) * gr + average * avg;
    const double g = std::exp((gr - avg) * kDbToLogGain);
    for (int c = 0; c < channels; ++c)
      buffers[c][i] = static_cast<float>(static_cast<double>(buffers[c][i]) * g);
    result = std::min(result, gr);
  }
  mEnvDb = env;
  mAvgGrDb = avg;
  return result;
}
