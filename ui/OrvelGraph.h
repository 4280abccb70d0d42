#pragma once
// The history graph between the level meters: the recent course of the loudness readings
// and the fader (LOUDNESS), the gain each measurement window would apply (FADER), or the
// output spectrum (SPECTRUM), chosen with a tab strip inside the graph. Everything is read
// at each draw from the MeterHistory, the engine's spectrum cells and the target and mode
// parameters; the view lives in the history, so it outlasts the editor. User-interface
// thread.
#include "GraphGeometry.h"
#include "IControl.h"

class MeterHistory;
class LoudnessEngine;

namespace orvelui {

class OrvelGraph final : public iplug::igraphics::IControl {
 public:
  // The history and the engine belong to the plug-in, which outlives the control.
  OrvelGraph(const IRECT& bounds, MeterHistory& history, const LoudnessEngine& engine);

  // A press (any button) on a tab selects its view.
  void OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  // The tabs' tooltip over the tab strip, the graph's elsewhere.
  void OnMouseOver(float x, float y, const iplug::igraphics::IMouseMod& mod) override;
  void Draw(iplug::igraphics::IGraphics& g) override;

 private:
  void DrawCurves(iplug::igraphics::IGraphics& g, const GraphGeometry& geo, EGraphView view, int window) const;
  // The parameter's current value, or fallback when the plug-in has no such parameter.
  double ParamOr(int paramIdx, double fallback) const;

  MeterHistory& mHistory;
  const LoudnessEngine& mEngine;
};

}  // namespace orvelui
