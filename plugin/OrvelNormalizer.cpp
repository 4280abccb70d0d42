#include "OrvelNormalizer.h"

#include <mutex>

#include "UISettings.h"

namespace {

// Serialises constructions, and with them the reading of the language file.
std::mutex gCreateLock;

}  // namespace

iplug::Config OrvelConfig() {
  return iplug::Config{
      .nParams = kNumParams,
      .nPresets = 1,
      .channelIOStr = "1-1 2-2",
      .pluginName = "Orvel Normalizer",
      .productName = "Orvel Normalizer",
      .mfrName = "Tessary",
      .vendorVersion = 0x00010007,
      .uniqueID = iplug::FourCC("Orvn"),
      .mfrID = iplug::FourCC("Tesy"),
      .latency = LoudnessEngine::LatencyFor(LoudnessEngine::kDefaultSampleRate),
      .plugDoesMidiIn = false,
      .plugDoesMidiOut = false,
      .plugDoesMPE = false,
      .plugDoesChunks = false,
      .plugType = iplug::kPlugTypeEffect,
      .plugHasUI = true,
      .plugWidth = 624,
      .plugHeight = 496,
      .plugMinWidth = 208,
      .plugMaxWidth = 1872,
      .plugMinHeight = 165,
      .plugMaxHeight = 1488,
      .plugHostResize = false,
      .bundleID = "",
      .appGroupID = "",
  };
}

OrvelNormalizer::OrvelNormalizer(const iplug::InstanceInfo& info) : iplug::IPluginBase(info, OrvelConfig()) {
  InitParams();
  ReadUISettings();
}

OrvelNormalizer::~OrvelNormalizer() {
  // Before the members go: no timer tick or editor control may reach them afterwards.
  StopIdleTimer();
  CloseWindow();
}

void OrvelNormalizer::InitParams() {
  for (const ParamDescription& p : kParamTable) {
    iplug::IParam& param = *GetParam(p.index);
    switch (p.Kind()) {
      case EParamKind::kContinuous: param.InitDouble(p.name, p.defaultValue, p.min, p.max, p.step, p.label); break;
      case EParamKind::kOnOff: param.InitBool(p.name, p.defaultValue >= 0.5, p.label); break;
      case EParamKind::kList: param.InitEnum(p.name, static_cast<int>(p.defaultValue), p.valueTexts, p.label); break;
    }
  }
}

std::unique_ptr<OrvelNormalizer> CreatePluginInstance(const iplug::InstanceInfo& info) noexcept {
  try {
    const std::lock_guard lock(gCreateLock);
    return std::make_unique<OrvelNormalizer>(info);
  } catch (...) {
    return nullptr;
  }
}
