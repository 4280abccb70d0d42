#pragma once
// The plug-in's 14 parameters, each described once: index, name, range, default, step,
// label, value texts, id in user preset files and the EngineSettings field it fills. The
// framework's parameters (InitParams), the preset keys (kPresetKeys), the engine's settings
// of each block (FillEngineSettings) and the editor's fallback values come from this table.
//
// Constant data, read on any thread. Values are plain, in the units of the label (LUFS, ms,
// dB, dBFS; the output volume is a linear factor).
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "EngineSettings.h"

enum EParams : int {
  kParamTargetLufs = 0,
  kParamReleaseMs,
  kParamAttackMs,
  kParamCustomMs,
  kParamCeiling,
  kParamInputGain,
  kParamNormalize,
  kParamMode,
  kParamCompOn,
  kParamCompThresh,
  kParamCompRatio,
  kParamCompAttack,
  kParamCompRelease,
  kParamOutputVol,
  kNumParams
};

// A continuous parameter fills a float field, an on/off one a switch, a list a whole number.
enum class EParamKind { kContinuous, kOnOff, kList };

// The EngineSettings field of a parameter and how its plain value becomes the field's: a
// float by rounding, a switch on from 0.5, a whole number by truncation toward zero.
struct EngineField {
  EParamKind kind;
  float EngineSettings::*number = nullptr;
  bool EngineSettings::*onOff = nullptr;
  std::int32_t EngineSettings::*whole = nullptr;

  void Fill(EngineSettings& settings, double value) const noexcept {
    switch (kind) {
      case EParamKind::kContinuous: settings.*number = static_cast<float>(value); break;
      case EParamKind::kOnOff: settings.*onOff = value >= 0.5; break;
      case EParamKind::kList: settings.*whole = static_cast<std::int32_t>(value); break;
    }
  }
};

constexpr EngineField EngineFieldOf(float EngineSettings::*number) { return {EParamKind::kContinuous, number}; }
constexpr EngineField EngineFieldOf(bool EngineSettings::*onOff) { return {EParamKind::kOnOff, nullptr, onOff}; }
constexpr EngineField EngineFieldOf(std::int32_t EngineSettings::*whole) {
  return {EParamKind::kList, nullptr, nullptr, whole};
}

// The mode's value texts, in EMode order.
inline constexpr std::array<const char*, kNumModes> kModeTexts = {
    "Momentary", "Short", "Integrated", "Custom", "Momentary C", "Short C", "Integrated C", "Custom C"};

struct ParamDescription {
  EParams index;
  const char* name;
  double min, max, defaultValue, step;
  const char* label;
  std::span<const char* const> valueTexts;  // a list's texts; on/off parameters take "off" and "on"
  const char* presetId;                     // the key in user preset files
  EngineField field;

  constexpr EParamKind Kind() const { return field.kind; }
};

inline constexpr std::array<ParamDescription, kNumParams> kParamTable = {{
    {kParamTargetLufs, "Target LUFS", -60.0, 0.0, -14.0, 0.1, "LUFS", {}, "targetLufs",
     EngineFieldOf(&EngineSettings::targetLufs)},
    {kParamReleaseMs, "Up Speed", 10.0, 4000.0, 300.0, 1.0, "ms", {}, "releaseMs",
     EngineFieldOf(&EngineSettings::releaseMs)},
    {kParamAttackMs, "Down Speed", 5.0, 2000.0, 80.0, 1.0, "ms", {}, "attackMs",
     EngineFieldOf(&EngineSettings::attackMs)},
    {kParamCustomMs, "Window", 10.0, 10000.0, 1000.0, 1.0, "ms", {}, "customMs",
     EngineFieldOf(&EngineSettings::customMs)},
    {kParamCeiling, "Limiter", -6.0, 0.0, -0.3, 0.1, "dBFS", {}, "ceiling",
     EngineFieldOf(&EngineSettings::ceiling)},
    {kParamInputGain, "Input Gain", -24.0, 24.0, 0.0, 0.1, "dB", {}, "inputGain",
     EngineFieldOf(&EngineSettings::inputGain)},
    {kParamNormalize, "Auto Normalize", 0.0, 1.0, 1.0, 1.0, "", {}, "normalize",
     EngineFieldOf(&EngineSettings::normalize)},
    {kParamMode, "Mode", 0.0, kNumModes - 1, kModeIntegrated, 1.0, "", kModeTexts, "mode",
     EngineFieldOf(&EngineSettings::mode)},
    {kParamCompOn, "Compressor", 0.0, 1.0, 0.0, 1.0, "", {}, "compOn",
     EngineFieldOf(&EngineSettings::compOn)},
    {kParamCompThresh, "Comp Threshold", -40.0, 0.0, -20.0, 0.1, "dB", {}, "compThresh",
     EngineFieldOf(&EngineSettings::compThresh)},
    {kParamCompRatio, "Comp Ratio", 1.0, 8.0, 3.0, 0.1, ":1", {}, "compRatio",
     EngineFieldOf(&EngineSettings::compRatio)},
    {kParamCompAttack, "Comp Attack", 1.0, 100.0, 10.0, 0.1, "ms", {}, "compAttack",
     EngineFieldOf(&EngineSettings::compAttack)},
    {kParamCompRelease, "Comp Release", 10.0, 1000.0, 150.0, 1.0, "ms", {}, "compRelease",
     EngineFieldOf(&EngineSettings::compRelease)},
    {kParamOutputVol, "Output Volume", 0.0, 1.0, 1.0, 0.001, "", {}, "outputVol",
     EngineFieldOf(&EngineSettings::outputVol)},
}};

// The rows in index order, each range holding its default, on/off and list parameters with
// the ranges the framework gives them, and no field or preset id used twice.
constexpr bool ParamTableIsConsistent() {
  for (std::size_t i = 0; i < kParamTable.size(); ++i) {
    const ParamDescription& p = kParamTable[i];
    if (p.index != static_cast<int>(i) || !(p.min < p.max) || p.defaultValue < p.min || p.defaultValue > p.max ||
        !(p.step > 0.0))
      return false;
    const bool stepped = p.Kind() != EParamKind::kContinuous;
    if (stepped && (p.min != 0.0 || p.step != 1.0 || p.defaultValue != static_cast<int>(p.defaultValue))) return false;
    if (p.Kind() == EParamKind::kOnOff && p.max != 1.0) return false;
    if ((p.Kind() == EParamKind::kList) != !p.valueTexts.empty()) return false;
    if (p.Kind() == EParamKind::kList && p.max != static_cast<double>(p.valueTexts.size() - 1)) return false;
    for (std::size_t j = 0; j < i; ++j) {
      const EngineField& a = kParamTable[j].field;
      if (a.kind == p.field.kind && a.number == p.field.number && a.onOff == p.field.onOff && a.whole == p.field.whole)
        return false;
      if (std::string_view(kParamTable[j].presetId) == p.presetId) return false;
    }
  }
  return true;
}
static_assert(ParamTableIsConsistent());
