#pragma once
// Test signals: stereo sines, noise and sequences of them, as planar float arrays.
#include <cstdint>
#include <vector>

namespace orveltest {

struct StereoSignal {
  std::vector<float> left, right;
  int Frames() const { return static_cast<int>(left.size()); }
  void Append(const StereoSignal& other);
};

// A sine of the given peak level in dBFS on both channels (or only the left one).
StereoSignal Sine(double levelDbfs, double frequencyHz, double seconds, double sampleRate, bool leftOnly = false);

// Consecutive stereo sine segments {level dBFS, seconds}, all at one frequency.
struct SineSegment {
  double levelDbfs;
  double seconds;
};
StereoSignal SineSequence(std::initializer_list<SineSegment> segments, double frequencyHz, double sampleRate);

// Music-like stereo noise: low-passed noise with a slowly varying, random
// loudness (steps of 0.5 s spanning about 20 dB) and partly correlated channels.
StereoSignal MusicLikeNoise(double seconds, double sampleRate, std::uint32_t seed);

}  // namespace orveltest
