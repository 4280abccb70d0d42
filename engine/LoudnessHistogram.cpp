#include "LoudnessHistogram.h"

#include <algorithm>
#include <cmath>

#include "MeterSnapshot.h"

namespace {

std::array<double, kHistogramBins> MakeBinEnergies() {
  std::array<double, kHistogramBins> e{};
  for (int j = 0; j < kHistogramBins; ++j) e[j] = std::pow(10.0, HistogramBinCentre(j) / 10.0);
  return e;
}

// 10^(c(j)/10), computed once at load time so the audio thread never does.
const std::array<double, kHistogramBins> kBinEnergy = MakeBinEnergies();

struct Totals {
  std::int64_t count = 0;
  double energy = 0.0;
};

Totals SumFrom(const LoudnessHistogram& h, double gate) {
  Totals t;
  for (int j = 0; j < kHistogramBins; ++j) {
    const std::int64_t k = h.bins[j];
    if (k > 0 && HistogramBinCentre(j) >= gate) {
      t.count += k;
      t.energy += static_cast<double>(k) * kBinEnergy[j];
    }
  }
  return t;
}

}  // namespace

double HistogramBinCentre(int bin) { return (bin + 0.5) * 0.1 + kAbsoluteGateLufs; }

void LoudnessHistogram::Add(double lufs) {
  if (!(lufs >= kAbsoluteGateLufs)) return;
  const double position = (lufs - kAbsoluteGateLufs) / 0.1;
  const int bin = position >= kHistogramBins - 1 ? kHistogramBins - 1 : static_cast<int>(position);
  ++bins[bin];
}

double HistogramIntegrated(const LoudnessHistogram& h) {
  const Totals all = SumFrom(h, -HUGE_VAL);
  if (all.count < 4) return kMeterFloor;
  const double gate = 10.0 * std::log10(all.energy / static_cast<double>(all.count)) - 10.0;
  const Totals gated = SumFrom(h, gate);
  return 10.0 * std::log10(gated.energy / static_cast<double>(gated.count));
}

float HistogramRange(const LoudnessHistogram& h) {
  const Totals all = SumFrom(h, -HUGE_VAL);
  if (all.count < 10) return 0.0f;
  const double gate = 10.0 * std::log10(all.energy / static_cast<double>(all.count)) - 20.0;
  const std::int64_t gatedCount = SumFrom(h, gate).count;
  if (gatedCount < 2) return 0.0f;

  const auto lowTarget = static_cast<std::int64_t>(std::ceil(0.1 * static_cast<double>(gatedCount)));
  const auto highTarget = static_cast<std::int64_t>(std::ceil(0.95 * static_cast<double>(gatedCount)));
  std::int64_t running = 0;
  double low = 0.0, high = 0.0;
  bool haveLow = false;
  for (int j = 0; j < kHistogramBins; ++j) {
    const std::int64_t k = h.bins[j];
    if (k == 0 || HistogramBinCentre(j) < gate) continue;
    running += k;
    if (!haveLow && running >= lowTarget) {
      low = HistogramBinCentre(j);
      haveLow = true;
    }
    if (running >= highTarget) {
      high = HistogramBinCentre(j);
      break;
    }
  }
  return static_cast<float>(std::max(high - low, 0.0));
}
