#pragma once
// A small plug-in for the VST3 layer's tests: a gain after a delay of its own latency (one
// millisecond of the sample rate), so processed and bypassed audio line up; it records the
// framework's notifications and can fail its reset.
#include <cmath>
#include <stdexcept>
#include <vector>

#include "IPluginBase.h"

namespace vst3test {

enum ELayerParams { kLayerGain = 0, kLayerSwitch, kLayerChoice, kNumLayerParams };

inline iplug::Config LayerConfig() {
  iplug::Config config;
  config.nParams = kNumLayerParams;
  config.channelIOStr = "1-1 2-2";
  config.latency = 0;
  config.plugHasUI = true;  // an editor of 400 x 300 units, made by the test's graphics function
  config.plugWidth = 400;
  config.plugHeight = 300;
  return config;
}

struct LayerNotification {
  enum EKind { kChange, kChangeUI, kIdle };
  EKind kind;
  int paramIdx = -1;
  iplug::EParamSource source = iplug::kUnknown;
  bool operator==(const LayerNotification&) const = default;
};

class LayerPlugin : public iplug::IPluginBase {
 public:
  LayerPlugin() : iplug::IPluginBase(iplug::InstanceInfo{}, LayerConfig()) {
    GetParam(kLayerGain)->InitDouble("Gain", 0.0, -24.0, 24.0, 0.1, "dB");
    GetParam(kLayerSwitch)->InitBool("Switch", false);
    GetParam(kLayerChoice)->InitEnum("Choice", 1, {"A", "B", "C", "D"});
  }

  void OnReset() override {
    if (failReset) throw std::runtime_error("reset failed");
    ++resets;
    const int latency = static_cast<int>(std::lround(GetSampleRate() / 1000.0));
    for (std::vector<double>& ring : mRings) ring.assign(static_cast<std::size_t>(latency), 0.0);
    mPos = 0;
    SetLatency(latency);
  }

  void ProcessBlock(const iplug::sample* const* inputs, iplug::sample* const* outputs, int nFrames) noexcept override {
    Process(inputs, outputs, nFrames);
    ++blocks64;
  }
  void ProcessBlock(const float* const* inputs, float* const* outputs, int nFrames) noexcept override {
    Process(inputs, outputs, nFrames);
    ++blocks32;
  }

  void OnParamChange(int paramIdx, iplug::EParamSource source) override {
    notifications.push_back({LayerNotification::kChange, paramIdx, source});
  }
  void OnParamChangeUI(int paramIdx, iplug::EParamSource source) override {
    notifications.push_back({LayerNotification::kChangeUI, paramIdx, source});
  }
  void OnIdle() override { notifications.push_back({LayerNotification::kIdle}); }

  bool failReset = false;
  int resets = 0;
  double blockGainDb = 0.0;  // the gain of the last block
  int largestBlock = 0;
  int blocks32 = 0, blocks64 = 0;  // blocks of each sample width
  std::vector<LayerNotification> notifications;

 private:
  // The delayed input times the gain, computed in 64-bit floats whatever the width.
  template <class T>
  void Process(const T* const* inputs, T* const* outputs, int nFrames) noexcept {
    blockGainDb = GetParam(kLayerGain)->Value();
    largestBlock = std::max(largestBlock, nFrames);
    const double gain = std::pow(10.0, blockGainDb / 20.0);
    const int nIn = NChannelsConnected(iplug::kInput), nOut = NChannelsConnected(iplug::kOutput);
    const int latency = static_cast<int>(mRings[0].size());
    int pos = mPos;
    for (int c = 0; c < nOut; ++c) {
      std::vector<double>& ring = mRings[static_cast<std::size_t>(c)];
      pos = mPos;
      for (int k = 0; k < nFrames; ++k) {
        const double in = c < nIn ? inputs[c][k] : 0.0;
        const double delayed = latency > 0 ? ring[static_cast<std::size_t>(pos)] : in;
        if (latency > 0) {
          ring[static_cast<std::size_t>(pos)] = in;
          pos = (pos + 1) % latency;
        }
        outputs[c][k] = static_cast<T>(delayed * gain);
      }
    }
    mPos = pos;
  }

  std::vector<double> mRings[2];
  int mPos = 0;
};

}  // namespace vst3test
