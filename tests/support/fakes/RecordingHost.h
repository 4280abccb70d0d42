#pragma once
// A host connection that records every edit gesture and latency notice, in order.
#include <functional>
#include <vector>

#include "IHostConnection.h"

namespace orveltest {

struct HostEvent {
  enum EKind { kBegin, kPerform, kEnd, kLatency };
  EKind kind;
  int value;                 // parameter index, or the latency in samples
  double normalized = -1.0;  // kPerform only
  bool operator==(const HostEvent&) const = default;
};

class RecordingHost : public iplug::IHostConnection {
 public:
  void BeginEdit(int paramIdx) override { Record({HostEvent::kBegin, paramIdx}); }
  void PerformEdit(int paramIdx, double normalizedValue) override {
    Record({HostEvent::kPerform, paramIdx, normalizedValue});
  }
  void EndEdit(int paramIdx) override { Record({HostEvent::kEnd, paramIdx}); }
  void LatencyChanged(int samples) override { Record({HostEvent::kLatency, samples}); }

  std::vector<HostEvent> events;
  // Runs after each event is recorded: lets a test act as a host that reacts.
  std::function<void(const HostEvent&)> onEvent;

 private:
  void Record(const HostEvent& event) {
    events.push_back(event);
    if (onEvent) onEvent(event);
  }
};

}  // namespace orveltest
