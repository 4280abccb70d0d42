#include "EngineSettings.h"

#include <algorithm>
#include <cmath>

namespace {

struct FloatField {
  float EngineSettings::*member;
  float min, max;
};

constexpr FloatField kFloatFields[] = {
    {&EngineSettings::targetLufs, -60.0f, 0.0f},   {&EngineSettings::releaseMs, 10.0f, 4000.0f},
    {&EngineSettings::attackMs, 5.0f, 2000.0f},    {&EngineSettings::customMs, 10.0f, 10000.0f},
    {&EngineSettings::ceiling, -6.0f, 0.0f},       {&EngineSettings::inputGain, -24.0f, 24.0f},
    {&EngineSettings::compThresh, -40.0f, 0.0f},   {&EngineSettings::compRatio, 1.0f, 8.0f},
    {&EngineSettings::compAttack, 1.0f, 100.0f},   {&EngineSettings::compRelease, 10.0f, 1000.0f},
    {&EngineSettings::outputVol, 0.0f, 1.0f},
};

}  // namespace

EngineSettings Cleaned(const EngineSettings& s) noexcept {
  const EngineSettings defaults;
  EngineSettings out = s;
  for (const FloatField& f : kFloatFields) {
    const float v = s.*f.member;
    out.*f.member = std::isnan(v) ? defaults.*f.member : std::clamp(v, f.min, f.max);
  }
  if (s.mode < 0 || s.mode >= kNumModes) out.mode = defaults.mode;
  return out;
}
