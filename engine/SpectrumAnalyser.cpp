#include "SpectrumAnalyser.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "FftRadix2.h"

namespace {

constexpr int kNyquistBin = kFftSize / 2;
constexpr float kStep = 0.4f;             // share of the distance a cell moves per analysis
constexpr float kBinToAmplitude = 0.0009765625f;  // 1/1024

// Bin of band edge `edge` (0..96), truncated and clamped to 0..Nyquist (clamped
// before the conversion, so any rate converts safely).
int EdgeBin(int edge, double half) noexcept {
  const double bin = std::pow(1000.0, edge / static_cast<double>(kSpectrumBands)) * 20.0 / half *
                     kNyquistBin;
  if (!(bin < kNyquistBin)) return kNyquistBin;
  return bin > 0.0 ? static_cast<int>(bin) : 0;
}

}  // namespace

BandBinRange BandBins(int band, double sampleRate) noexcept {
  const double half = sampleRate * 0.5;
  const int lo = EdgeBin(band, half);
  const int hi = std::max(EdgeBin(band + 1, half), lo + 1);
  return {lo, hi};
}

void SpectrumAnalyser::Prepare(double sampleRate, SpectrumCells& cells) {
  mSampleRate = sampleRate > 0.0 ? sampleRate : 48000.0;
  mPos = 0;
  mRing.fill(0.0f);
  double sum = 0.0;
  for (int j = 0; j < kFftSize; ++j) {
    const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * j / (kFftSize - 1));
    mWindow[j] = static_cast<float>(w);
    sum += static_cast<double>(mWindow[j]);
  }
  const auto scale = static_cast<float>(kFftSize / sum);
  for (float& w : mWindow) w *= scale;
  for (auto& cell : cells) cell.store(kSpectrumFloorDb);
}

void SpectrumAnalyser::Feed(const float* left, const float* right, int channels, int n,
                            SpectrumCells& cells) noexcept {
  int done = 0;
  while (done < n) {
    const int take = std::min(n - done, kFftSize - mPos);
    float* const dst = mRing.data() + mPos;
    const float* const l = left + done;
    if (channels >= 2) {
      const float* const r = right + done;
      for (int k = 0; k < take; ++k) dst[k] = (r[k] + l[k]) * 0.5f;
    } else {
      std::copy(l, l + take, dst);
    }
    done += take;
    mPos += take;
    if (mPos == kFftSize) {
      Analyse(cells);
      mPos = 0;
    }
  }
}

void SpectrumAnalyser::Analyse(SpectrumCells& cells) noexcept {
  for (int j = 0; j < kFftSize; ++j) {
    mWork[2 * j] = mRing[j] * mWindow[j];
    mWork[2 * j + 1] = 0.0f;
  }
  FftRadix2(mWork.data(), kFftSize);

  for (int i = 0; i < kSpectrumBands; ++i) {
    const BandBinRange bins = BandBins(i, mSampleRate);
    float m = 0.0f;
    for (int k = bins.lo; k < bins.hi; ++k) {
      const float re = mWork[2 * k];
      const float im = mWork[2 * k + 1];
      m = std::max(m, std::sqrt(re * re + im * im));
    }
    const float a = m * kBinToAmplitude;
    const float level = a > 1e-5f ? 20.0f * std::log10(a) : kSpectrumFloorDb;
    const float old = cells[i].load(std::memory_order_relaxed);
    cells[i].store(old + (level - old) * kStep);
  }
}
