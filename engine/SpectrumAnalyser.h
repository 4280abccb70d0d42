#pragma once
// Spectrum of the output's mid signal for the history graph: 96 logarithmic
// bands from 20 Hz to 20 kHz (32 per decade), each cell moved 40 % of the way
// towards the band's new level once every 2048 frames. Levels in dB (floor
// -100), 0 dB for a full-scale sine at a bin centre; the sample rate in Hz.
// Audio thread: Prepare (on reset), Feed and Analyse. The cells are shared with
// the user-interface thread: each is written with an atomic store.
#include <array>
#include <cstdint>

#include "MeterSnapshot.h"

constexpr int kFftSize = 2048;

// FFT bins [lo, hi) that spectrum band `band` reads; lo..hi lie within 0..1024
// (1024 is the Nyquist bin) and every band reads at least one bin.
struct BandBinRange {
  int lo;
  int hi;
};
BandBinRange BandBins(int band, double sampleRate) noexcept;

class SpectrumAnalyser {
 public:
  // Rate (48000 when not above 0), empty ring, Hann window; every cell -100.
  void Prepare(double sampleRate, SpectrumCells& cells);

  // Appends n frames of the mid signal ((right + left) * 0.5 when channels >= 2,
  // else left; `right` is not read then) and analyses each time the ring fills.
  void Feed(const float* left, const float* right, int channels, int n,
            SpectrumCells& cells) noexcept;

  // Windows and transforms the full ring and moves every cell towards its band level.
  void Analyse(SpectrumCells& cells) noexcept;

  const std::array<float, kFftSize>& Window() const { return mWindow; }
  int Position() const { return mPos; }

 private:
  double mSampleRate = 48000.0;
  std::int32_t mPos = 0;                   // next write position in mRing
  std::array<float, kFftSize> mRing{};     // oldest sample at index 0 when full
  std::array<float, kFftSize> mWindow{};   // symmetric Hann scaled to sum 2048
  std::array<float, 2 * kFftSize> mWork{}; // interleaved (re, im)
};
