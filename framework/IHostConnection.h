#pragma once
// What the plug-in tells its host: edit gestures with their values, and latency changes.
// A deliverable implements it (the VST3 effect forwards to the host's component handler;
// the standalone program has none). Edits arrive on the user-interface thread, latency
// changes on the thread that resets processing. Normalised values are 0..1; latency is in
// samples. Implementations never throw.
namespace iplug {

class IHostConnection {
 public:
  virtual ~IHostConnection() = default;

  virtual void BeginEdit(int paramIdx) = 0;
  virtual void PerformEdit(int paramIdx, double normalizedValue) = 0;
  virtual void EndEdit(int paramIdx) = 0;
  // Called only when the reported latency really changed.
  virtual void LatencyChanged(int samples) = 0;
};

}  // namespace iplug
