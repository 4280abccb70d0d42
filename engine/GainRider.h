#pragma once
// The normaliser's gain law: once per block, a target gain that would bring the
// chosen window's loudness to the target, and a smoothed move of the gain towards
// it (DOWN speed for lowering, UP speed for raising). Besides the main gain that
// the audio receives, four mode faders run the same law for the momentary,
// short-term, integrated and custom windows (display only). Audio thread.
// Loudness in LUFS, gains linear, times in ms, lengths in frames.
#include <array>
#include <cstdint>

#include "MeterSnapshot.h"

enum EWindow : int { kWindowMomentary = 0, kWindowShort, kWindowIntegrated, kWindowCustom, kNumWindows };

struct RiderInputs {
  double targetLufs = -14.0;
  double releaseMs = 300.0;  // UP speed
  double attackMs = 80.0;    // DOWN speed
  bool normalize = true;
  int window = kWindowIntegrated;  // the mode's window
  bool present = false;            // signal present in this block
  double blockLoudness = -200.0;   // of the current weighting
  std::int64_t presentSamples = 0;
  // Per window, of the current weighting: loudness (the integrated one only
  // counts when integratedValid) and the frames it needs to fill.
  std::array<double, kNumWindows> loudness{kMeterFloor, kMeterFloor, kMeterFloor, kMeterFloor};
  std::array<std::int64_t, kNumWindows> fill{1, 1, 1, 1};
  bool integratedValid = false;  // more than 0.4 s of gated signal
  int frames = 1;
  double sampleRate = 48000.0;
};

class GainRider {
 public:
  void Reset();
  // Moves the main gain and the four mode faders for one block.
  void Update(const RiderInputs& in) noexcept;

  double Gain() const { return mGain; }
  double ModeGain(int window) const { return mModeGain[window]; }

 private:
  struct Target {
    double gain = 1.0;
    bool fast = false;
  };
  static Target TargetGain(const RiderInputs& in, int window, double current) noexcept;
  static double Smooth(const RiderInputs& in, const Target& target, double current) noexcept;

  double mGain = 1.0;
  std::array<double, kNumWindows> mModeGain{1.0, 1.0, 1.0, 1.0};
};
