#pragma once
// Made-up meter data for pictures of the editor: ticks of a snapshot whose readings wander as
// music would move them (normalised to -14 LUFS in an integrated mode), and an output
// spectrum falling towards the highs with a few resonances.
#include <cmath>
#include <cstdint>

#include "LoudnessEngine.h"
#include "MeterHistory.h"

namespace orveltest {

// The snapshot of tick t (30 per second) of the made-up music; the audio runs.
inline void MadeUpSnapshot(MeterSnapshot& s, int t) {
  const double x = t / 30.0;
  const float momentary = static_cast<float>(-19.0 + 5.0 * std::sin(0.9 * x) + 2.5 * std::sin(3.1 * x));
  const float shortTerm = static_cast<float>(-18.5 + 2.5 * std::sin(0.31 * x));
  const float custom = static_cast<float>(-18.0 + 3.5 * std::sin(0.5 * x + 1.0));
  const float integrated = static_cast<float>(-18.0 + 4.0 * std::exp(-x / 8.0));
  const float fader = static_cast<float>(-14.0 - integrated + 0.8 * std::sin(0.2 * x));
  s.momentary.store(momentary);
  s.shortTerm.store(shortTerm);
  s.integrated.store(integrated);
  s.custom.store(custom);
  s.faderDb.store(fader);
  s.modeFaderDb[0].store(-14.0f - momentary);
  s.modeFaderDb[1].store(-14.0f - shortTerm);
  s.modeFaderDb[2].store(-14.0f - integrated);
  s.modeFaderDb[3].store(-14.0f - custom);
  s.measuredSamples.store(static_cast<std::int64_t>(t) * 1600);
  s.blockCounter.store(t);
}

inline void FillMadeUpHistory(MeterHistory& history, int ticks) {
  MeterSnapshot s;
  for (int t = 0; t < ticks; ++t) {
    MadeUpSnapshot(s, t);
    history.Tick(s, 48000.0);
  }
}

// The cells are the engine's to write; a picture sets them as an analysis would, the
// resonances moving with the analysis number.
inline void FillMadeUpSpectrum(const LoudnessEngine& engine, int analysis = 0) {
  auto& cells = const_cast<SpectrumCells&>(engine.Spectrum());
  for (int j = 0; j < kSpectrumBands; ++j)
    cells[static_cast<std::size_t>(j)].store(
        static_cast<float>(-28.0 - 0.35 * j + 7.0 * std::sin(j / 4.0 + 0.3 * analysis)));
}

}  // namespace orveltest
