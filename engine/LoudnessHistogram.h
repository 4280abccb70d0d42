#pragma once
// Loudness values quantised to 0.1 LU bins from -70 LUFS up, and the two
// statistics read from them: gated integrated loudness (BS.1770) and loudness
// range (EBU Tech 3342). Bounded memory; the statistics walk all bins.
#include <array>
#include <cstdint>

// BS.1770's absolute gate, LUFS: blocks above it carry signal. The lowest bin starts at it.
constexpr double kAbsoluteGateLufs = -70.0;
constexpr int kHistogramBins = 751;

struct LoudnessHistogram {
  std::array<std::int64_t, kHistogramBins> bins{};

  void Clear() { bins.fill(0); }
  // Counts L (LUFS) in bin trunc((L + 70) / 0.1), clamped to 0..750. Values
  // below -70 and NaN are not counted; exactly -70 is.
  void Add(double lufs);
};

// Centre of bin j in LUFS: (j + 0.5) * 0.1 - 70.
double HistogramBinCentre(int bin);

// Gated integrated loudness in LUFS; -70 with fewer than four entries.
double HistogramIntegrated(const LoudnessHistogram& h);

// Loudness range in LU (10th to 95th percentile of the relatively gated bins);
// 0 with fewer than ten entries or fewer than two above the gate.
float HistogramRange(const LoudnessHistogram& h);
