#pragma once
// The history graph between the level meters: the recent course of the loudness readings
// and the fader (LOUDNESS), the gain each measurement window would apply (FADER), or the
// output spectrum (SPECTRUM), chosen with a tab strip inside the graph. Everything is read
// at each draw from the MeterHistory, the engine's spectrum cells and the target and mode
// parameters; the view lives in the history, so it outlasts the editor. It has changed when
// any of these has as far as it shows them: a curve whose shown points all lie at one
// height scrolls to the same picture, any other curve and every dashed one moves at each
// tick. Only the curves, the spectrum and the integrated time can change without anything
// else: then only the plot changed, or only the band across it that the changed curves'
// points take (before and after). User-interface thread.
#include <array>
#include <cstdint>
#include <optional>

#include "CurveFlags.h"
#include "GraphCurve.h"
#include "GraphGeometry.h"
#include "GraphParts.h"
#include "IControl.h"
#include "UIText.h"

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
  void AddChangedAreas(std::vector<IRECT>& areas) const override;
  void Draw(iplug::igraphics::IGraphics& g) override;

 private:
  // Everything the graph's picture depends on: what may change anything of it, and what
  // changes only the plot.
  struct Shown {
    ELang lang;
    EGraphView view;
    int window;    // the current mode's measurement window, 0 to 3
    float target;  // LUFS
    std::array<bool, kNumCurveFlags> flags;
    std::int64_t seconds;                           // counted into the integrated measurement
    std::array<CurveShown, kNumCurveFlags> curves;  // in drawing order
    SpectrumLevels spectrum;                        // the spectrum view's cells, dB
    bool operator==(const Shown&) const = default;
    bool SameOutsidePlot(const Shown& o) const {
      return lang == o.lang && view == o.view && window == o.window && target == o.target && flags == o.flags;
    }
  };
  Shown Current() const;
  void DrawCurves(iplug::igraphics::IGraphics& g, const GraphGeometry& geo, EGraphView view, int window) const;
  // The parameter's current value, or fallback when the plug-in has no such parameter.
  double ParamOr(int paramIdx, double fallback) const;

  MeterHistory& mHistory;
  const LoudnessEngine& mEngine;
  std::optional<Shown> mDrawn;
};

}  // namespace orvelui
