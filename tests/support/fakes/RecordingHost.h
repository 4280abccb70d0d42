#pragma once
// A host connection that records every edit gesture, latency notice and context-menu
// request, in order.
#include <functional>
#include <vector>

#include "IHostConnection.h"

namespace orveltest {

struct HostEvent {
  enum EKind { kBegin, kPerform, kEnd, kLatency, kContextMenu };
  EKind kind;
  int value;                 // parameter index, or the latency in samples
  double normalized = -1.0;  // kPerform only
  float x = 0.0f, y = 0.0f;  // kContextMenu only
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
  void PopupContextMenuForParam(int paramIdx, float x, float y) override {
    Record({HostEvent::kContextMenu, paramIdx, -1.0, x, y});
  }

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
