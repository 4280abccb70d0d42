#pragma once
// Meter values the audio thread publishes for the user-interface thread.
// Every field is one atomic value; writers use sequentially consistent stores,
// readers plain atomic loads. No ordering between fields is promised.
// Loudness in LUFS, ranges in LU, levels in dBFS, gains and reductions in dB.
#include <array>
#include <atomic>
#include <cstdint>

constexpr int kSpectrumBands = 96;
constexpr float kMeterFloor = -70.0f;
constexpr float kSpectrumFloorDb = -100.0f;

struct MeterSnapshot {
  std::atomic<float> momentary{kMeterFloor};
  std::atomic<float> shortTerm{kMeterFloor};
  std::atomic<float> integrated{kMeterFloor};
  std::atomic<float> custom{kMeterFloor};
  std::atomic<float> faderDb{0.0f};
  std::atomic<float> peakInL{kMeterFloor};
  std::atomic<float> peakInR{kMeterFloor};
  std::atomic<float> peakOutL{kMeterFloor};
  std::atomic<float> peakOutR{kMeterFloor};
  std::atomic<float> lraIn{0.0f};
  std::atomic<float> lraOut{0.0f};
  std::atomic<float> limiterGrDb{0.0f};
  std::atomic<float> compGrDb{0.0f};
  std::atomic<std::int64_t> measuredSamples{0};  // frames with signal present
  std::array<std::atomic<float>, 4> modeFaderDb{};  // momentary, short, integrated, custom
  std::atomic<float> outputIntegrated{kMeterFloor};
  std::atomic<std::int32_t> blockCounter{0};  // wraps around
};

using SpectrumCells = std::array<std::atomic<float>, kSpectrumBands>;
