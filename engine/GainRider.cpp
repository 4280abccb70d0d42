#include "GainRider.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSilenceFloorLufs = -69.0;
constexpr double kBoostLimitDb = 24.0;
constexpr double kCutLimitDb = -40.0;
constexpr double kIntegratedCapLu = 3.0;
constexpr double kFastAttackSeconds = 0.005;
constexpr double kUpScalingDb = 3.0;

double GainDb(double gain) { return 20.0 * std::log10(std::max(gain, 1e-6)); }

}  // namespace

void GainRider::Reset() {
  mGain = 1.0;
  mModeGain = {1.0, 1.0, 1.0, 1.0};
}

GainRider::Target GainRider::TargetGain(const RiderInputs& in, int window, double current) noexcept {
  Target t;
  if (!in.normalize) return t;
  if (!in.present) {
    t.gain = std::min(1.0, current);
    return t;
  }

  double measured;
  if (in.presentSamples < in.fill[window]) {
    // The window has not filled with signal yet: follow the block, only downwards.
    measured = in.blockLoudness;
    t.fast = true;
  } else if (window == kWindowIntegrated && !in.integratedValid) {
    return t;
  } else {
    measured = in.loudness[window];
  }
  if (measured <= kSilenceFloorLufs) return t;

  double z = in.targetLufs - measured;
  if (t.fast || in.presentSamples < in.fill[kWindowMomentary]) {
    z = std::min(z, 0.0);
  } else if (z > 0.0 && window != kWindowCustom && in.integratedValid &&
             in.loudness[kWindowIntegrated] > kSilenceFloorLufs) {
    // A boost may not lift the integrated loudness more than 3 LU above the target.
    z = std::max(std::min(z, in.targetLufs - in.loudness[kWindowIntegrated] + kIntegratedCapLu), 0.0);
  }
  z = std::clamp(z, kCutLimitDb, kBoostLimitDb);
  t.gain = std::pow(10.0, z / 20.0);
  return t;
}

double GainRider::Smooth(const RiderInputs& in, const Target& target, double current) noexcept {
  const double n = in.frames;
  const double fs = in.sampleRate;
  double a;
  if (current > target.gain) {
    a = target.fast ? std::exp(-n / (kFastAttackSeconds * fs)) : std::exp(-n / (in.attackMs * fs / 1000.0));
  } else {
    // Rising slows down from UP (far from the target) to 3x UP (at the target).
    const double e = std::exp(-std::abs(GainDb(target.gain) - GainDb(current)) / kUpScalingDb);
    a = std::exp(-n / ((1.0 + 2.0 * e) * in.releaseMs * fs / 1000.0));
  }
  return (1.0 - a) * target.gain + a * current;
}

void GainRider::Update(const RiderInputs& in) noexcept {
  mGain = Smooth(in, TargetGain(in, in.window, mGain), mGain);
  for (int k = 0; k < kNumWindows; ++k) mModeGain[k] = Smooth(in, TargetGain(in, k, mModeGain[k]), mModeGain[k]);
}
