#pragma once
// The per-block settings the plug-in hands to LoudnessEngine::Process, and the
// measurement modes. Filled on the audio thread once per host block; plain values
// in the units of the parameters (LUFS, ms, dB, dBFS, linear output volume). The
// engine cleans what it is given (Cleaned), whoever the caller.
#include <cstdint>

enum EMode : std::int32_t {
  kModeMomentary = 0,
  kModeShort,
  kModeIntegrated,
  kModeCustom,
  kModeMomentaryC,
  kModeShortC,
  kModeIntegratedC,
  kModeCustomC,
  kNumModes
};

// Mode modulo 4 selects the window; modes 4 and above use C-weighting.
constexpr bool IsCWeighted(std::int32_t mode) { return mode >= kModeMomentaryC; }
constexpr std::int32_t WindowOfMode(std::int32_t mode) { return ((mode % 4) + 4) % 4; }

struct EngineSettings {
  float targetLufs = -14.0f;  // LUFS, -60..0
  float releaseMs = 300.0f;   // UP speed, ms, 10..4000
  float attackMs = 80.0f;     // DOWN speed, ms, 5..2000
  float customMs = 1000.0f;   // custom window, ms, 10..10000
  float ceiling = -0.3f;      // true-peak ceiling, dBFS, -6..0
  float inputGain = 0.0f;     // dB, -24..24
  bool normalize = true;
  std::int32_t mode = kModeIntegrated;
  bool compOn = false;
  float compThresh = -20.0f;  // dB, -40..0
  float compRatio = 3.0f;     // 1..8
  float compAttack = 10.0f;   // ms, 1..100
  float compRelease = 150.0f; // ms, 10..1000
  float outputVol = 1.0f;     // linear, 0..1
};

// The settings with every field in its range: a field that is not a number becomes
// its default, one outside its range (infinities too) the nearest end of it, and a
// mode outside EMode the default mode. Audio thread.
EngineSettings Cleaned(const EngineSettings& s) noexcept;
