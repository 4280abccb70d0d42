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
  GetParam(kParamTargetLufs)->InitDouble("Target LUFS", -14.0, -60.0, 0.0, 0.1, "LUFS");
  GetParam(kParamReleaseMs)->InitDouble("Up Speed", 300.0, 10.0, 4000.0, 1.0, "ms");
  GetParam(kParamAttackMs)->InitDouble("Down Speed", 80.0, 5.0, 2000.0, 1.0, "ms");
  GetParam(kParamCustomMs)->InitDouble("Window", 1000.0, 10.0, 10000.0, 1.0, "ms");
  GetParam(kParamCeiling)->InitDouble("Limiter", -0.3, -6.0, 0.0, 0.1, "dBFS");
  GetParam(kParamInputGain)->InitDouble("Input Gain", 0.0, -24.0, 24.0, 0.1, "dB");
  GetParam(kParamNormalize)->InitBool("Auto Normalize", true);
  GetParam(kParamMode)
      ->InitEnum("Mode", kModeIntegrated,
                 {"Momentary", "Short", "Integrated", "Custom", "Momentary C", "Short C", "Integrated C", "Custom C"});
  GetParam(kParamCompOn)->InitBool("Compressor", false);
  GetParam(kParamCompThresh)->InitDouble("Comp Threshold", -20.0, -40.0, 0.0, 0.1, "dB");
  GetParam(kParamCompRatio)->InitDouble("Comp Ratio", 3.0, 1.0, 8.0, 0.1, ":1");
  GetParam(kParamCompAttack)->InitDouble("Comp Attack", 10.0, 1.0, 100.0, 0.1, "ms");
  GetParam(kParamCompRelease)->InitDouble("Comp Release", 150.0, 10.0, 1000.0, 1.0, "ms");
  GetParam(kParamOutputVol)->InitDouble("Output Volume", 1.0, 0.0, 1.0, 0.001);
}

std::unique_ptr<OrvelNormalizer> CreatePluginInstance(const iplug::InstanceInfo& info) noexcept {
  try {
    const std::lock_guard lock(gCreateLock);
    return std::make_unique<OrvelNormalizer>(info);
  } catch (...) {
    return nullptr;
  }
}
