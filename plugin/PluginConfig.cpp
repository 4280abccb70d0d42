#include "PluginConfig.h"

#include "LoudnessEngine.h"
#include "ParamTable.h"

iplug::Config OrvelConfig() {
  return iplug::Config{
      .nParams = kNumParams,
      .nPresets = 1,
      .channelIOStr = "1-1 2-2",
      .pluginName = "Orvel Normalizer",
      .productName = "Orvel Normalizer",
      .mfrName = "Tessary",
      .vendorVersion = kPluginVersion,
      .uniqueID = iplug::FourCC("Orvn"),
      .mfrID = iplug::FourCC("Tesy"),
      .latency = LoudnessEngine::LatencyFor(LoudnessEngine::kDefaultSampleRate),
      .plugDoesMidiIn = false,
      .plugDoesMidiOut = false,
      .plugDoesMPE = false,
      .plugDoesChunks = false,
      .plugType = iplug::kPlugTypeEffect,
      .plugHasUI = true,
      .plugWidth = kEditorWidth,
      .plugHeight = kEditorHeight,
      // From a third to three times the size.
      .plugMinWidth = kEditorWidth / 3,
      .plugMaxWidth = kEditorWidth * 3,
      .plugMinHeight = kEditorHeight / 3,
      .plugMaxHeight = kEditorHeight * 3,
      .plugHostResize = false,
      .bundleID = "",
      .appGroupID = "",
  };
}
