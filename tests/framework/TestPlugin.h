/*
 * A plug-in whose overrides only record: each block, reset or parameter notification is appended
 * to a public vector or counter that the tests read after driving the framework. Setting failReset
 * or throwInIdle makes OnReset or OnIdle throw, to test how the framework copes. Record reads the
 * connected counts from the base class at the moment of the call.
 */
#pragma once
// A small plug-in on the framework that records what the framework calls on it: three
// parameters (a continuous one, an on/off and a list of four), stereo or mono channels.
#include <stdexcept>
#include <vector>

#include "IPluginBase.h"

namespace orveltest {

enum ETestParams { kTestGain = 0, kTestSwitch, kTestChoice, kNumTestParams };

// "1-1 2-2" caps both sides at two channels, and the latency of 48 is the starting value the
// latency test expects.
inline iplug::Config TestConfig() {
  iplug::Config config;
  config.nParams = kNumTestParams;
  config.channelIOStr = "1-1 2-2";
  config.latency = 48;
  return config;
}

// For idle calls, paramIdx stays -1 and source stays kUnknown. The defaulted == lets whole
// notification lists be compared at once.
struct Notification {
  enum EKind { kChange, kChangeUI, kIdle };
  EKind kind;
  int paramIdx = -1;
  iplug::EParamSource source = iplug::kUnknown;
  bool operator==(const Notification&) const = default;
};

class TestPlugin : public iplug::IPluginBase {
 public:
  TestPlugin() : iplug::IPluginBase(iplug::InstanceInfo{}, TestConfig()) {
    // Indices come from ETestParams, and each parameter is set up after the base class has built
    // kNumTestParams of them. The choice starts at index 1, "B".
    GetParam(kTestGain)->InitDouble("Gain", 0.0, -24.0, 24.0, 0.1, "dB");
    GetParam(kTestSwitch)->InitBool("Switch", false);
    GetParam(kTestChoice)->InitEnum("Choice", 1, {"A", "B", "C", "D"});
  }

  void OnReset() override {
    // The throw comes before any counting, so a failed reset changes neither resets nor the
    // recorded settings.
    if (failReset) throw std::runtime_error("reset failed");
    ++resets;
    resetSampleRate = GetSampleRate();
    resetBlockSize = GetBlockSize();
  }
  void ProcessBlock(const iplug::sample* const* inputs, iplug::sample* const* outputs, int nFrames) noexcept override {
    blocks.push_back(Record(inputs, outputs, nFrames));
  }
  void ProcessBlock(const float* const* inputs, float* const* outputs, int nFrames) noexcept override {
    blocks32.push_back(Record(inputs, outputs, nFrames));
  }
  void OnParamChange(int paramIdx, iplug::EParamSource source) override {
    notifications.push_back({Notification::kChange, paramIdx, source});
  }
  void OnParamChangeUI(int paramIdx, iplug::EParamSource source) override {
    notifications.push_back({Notification::kChangeUI, paramIdx, source});
  }
  void OnIdle() override {
    notifications.push_back({Notification::kIdle});
    // The call is recorded before the throw, so a test sees it even when OnIdle fails.
    if (throwInIdle) throw std::runtime_error("idle failed");
  }

  template <class T>
  struct BlockOf {
    int nFrames, nIn, nOut;
    std::vector<const T*> inputs;
    std::vector<T*> outputs;
  };
  using Block = BlockOf<iplug::sample>;
  bool failReset = false;
  bool throwInIdle = false;
  int resets = 0;
  double resetSampleRate = 0.0;
  int resetBlockSize = 0;
  std::vector<Block> blocks;
  std::vector<BlockOf<float>> blocks32;
  std::vector<Notification> notifications;

 private:
  template <class T>
  BlockOf<T> Record(const T* const* inputs, T* const* outputs, int nFrames) const {
    BlockOf<T> block{nFrames, NChannelsConnected(iplug::kInput), NChannelsConnected(iplug::kOutput), {}, {}};
    // This reads exactly MaxNChannels pointers from each array, so the arrays passed in must hold
    // that many, null entries included.
    for (int i = 0; i < MaxNChannels(iplug::kInput); ++i) block.inputs.push_back(inputs[i]);
    for (int i = 0; i < MaxNChannels(iplug::kOutput); ++i) block.outputs.push_back(outputs[i]);
    return block;
  }
};

}  // namespace orveltest
