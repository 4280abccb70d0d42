#include "Signals.h"

#include <cmath>
#include <numbers>
#include <random>

namespace orveltest {

void StereoSignal::Append(const StereoSignal& other) {
  left.insert(left.end(), other.left.begin(), other.left.end());
  right.insert(right.end(), other.right.begin(), other.right.end());
}

StereoSignal Sine(double levelDbfs, double frequencyHz, double seconds, double sampleRate, bool leftOnly) {
  const auto frames = static_cast<std::size_t>(std::llround(seconds * sampleRate));
  const double amplitude = std::pow(10.0, levelDbfs / 20.0);
  StereoSignal s;
  s.left.resize(frames);
  s.right.assign(frames, 0.0f);
  for (std::size_t k = 0; k < frames; ++k) {
    const auto v = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * frequencyHz *
                                                           static_cast<double>(k) / sampleRate));
    s.left[k] = v;
    if (!leftOnly) s.right[k] = v;
  }
  return s;
}

StereoSignal SineSequence(std::initializer_list<SineSegment> segments, double frequencyHz, double sampleRate) {
  StereoSignal s;
  for (const auto& segment : segments) s.Append(Sine(segment.levelDbfs, frequencyHz, segment.seconds, sampleRate));
  return s;
}

StereoSignal MusicLikeNoise(double seconds, double sampleRate, std::uint32_t seed) {
  const auto frames = static_cast<std::size_t>(std::llround(seconds * sampleRate));
  std::mt19937 random(seed);
  std::normal_distribution<double> white(0.0, 1.0);
  std::uniform_real_distribution<double> levelDb(-32.0, -12.0);
  const auto step = static_cast<std::size_t>(0.5 * sampleRate);
  StereoSignal s;
  s.left.resize(frames);
  s.right.resize(frames);
  double lowL = 0.0, lowR = 0.0, gain = 0.1, targetGain = 0.1;
  for (std::size_t k = 0; k < frames; ++k) {
    if (k % step == 0) targetGain = std::pow(10.0, levelDb(random) / 20.0);
    gain += (targetGain - gain) * 0.001;
    const double common = white(random);
    lowL += 0.2 * (common + 0.5 * white(random) - lowL);
    lowR += 0.2 * (common + 0.5 * white(random) - lowR);
    s.left[k] = static_cast<float>(gain * (lowL + 0.3 * white(random)));
    s.right[k] = static_cast<float>(gain * (lowR + 0.3 * white(random)));
  }
  return s;
}

}  // namespace orveltest
