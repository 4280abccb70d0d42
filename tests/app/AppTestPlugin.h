#pragma once
// A plug-in for the standalone host's tests, on the framework's recording TestPlugin: it
// writes 1.0 to every output sample, so the host's output shows the host's own gains, and
// records each block's length and input and every MIDI message, in order.
#include <vector>

#include "TestPlugin.h"

namespace orveltest {

struct AppEvent {
  enum EKind { kBlock, kMidi, kSysEx };
  EKind kind;
  int value;  // frames of a block, the status byte of a short message, a SysEx message's size
  int data1 = 0;
  int data2 = 0;
  bool operator==(const AppEvent&) const = default;
};

class AppTestPlugin : public TestPlugin {
 public:
  using TestPlugin::ProcessBlock;  // the standalone host sends 64-bit blocks only
  void ProcessBlock(const iplug::sample* const* inputs, iplug::sample* const* outputs, int nFrames) noexcept override {
    events.push_back({AppEvent::kBlock, nFrames});
    if (NChannelsConnected(iplug::kInput) > 0) leftInput.insert(leftInput.end(), inputs[0], inputs[0] + nFrames);
    for (int c = 0; c < NChannelsConnected(iplug::kOutput); ++c) std::fill_n(outputs[c], nFrames, 1.0);
  }
  void ProcessMidiMsg(const iplug::IMidiMsg& msg) noexcept override {
    events.push_back({AppEvent::kMidi, msg.mStatus, msg.mData1, msg.mData2});
  }
  void ProcessSysEx(const iplug::SysExData& sysEx) noexcept override {
    events.push_back({AppEvent::kSysEx, sysEx.mSize, sysEx.mData[0], sysEx.mData[sysEx.mSize - 1]});
  }
  void OnActivate(bool active) override { activations.push_back(active); }

  // The block lengths, in order.
  std::vector<int> BlockFrames() const {
    std::vector<int> frames;
    for (const AppEvent& event : events)
      if (event.kind == AppEvent::kBlock) frames.push_back(event.value);
    return frames;
  }

  std::vector<AppEvent> events;
  std::vector<double> leftInput;  // every input sample of channel 0 the plug-in saw
  std::vector<bool> activations;
};

}  // namespace orveltest
