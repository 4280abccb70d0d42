#pragma once
// What the plug-in tells its host: edit gestures with their values, latency changes, and the
// request for the host's context menu of a parameter. A deliverable implements it (the VST3
// effect forwards to the host's component handler; the standalone program has none). Edits
// and menu requests arrive on the user-interface thread, latency changes on the thread that
// resets processing. Normalised values are 0..1; latency is in samples; menu positions are
// in editor units. Implementations never throw.
namespace iplug {

class IHostConnection {
 public:
  virtual ~IHostConnection() = default;

  virtual void BeginEdit(int paramIdx) = 0;
  virtual void PerformEdit(int paramIdx, double normalizedValue) = 0;
  virtual void EndEdit(int paramIdx) = 0;
  // Called only when the reported latency really changed.
  virtual void LatencyChanged(int samples) = 0;
  // A right-button press on a control bound to the parameter, at (x, y) in the editor.
  // Hosts without parameter menus leave it as it is: nothing happens.
  virtual void PopupContextMenuForParam(int /*paramIdx*/, float /*x*/, float /*y*/) {}
};

}  // namespace iplug
