/*
 * Draws the graph in three views: loudness curves over time, fader curves for each window, or a
 * spectrum. A press on a tab switches the view. Current builds a Shown snapshot holding only what
 * the chosen view displays, read from the meter history, the mode and target parameters and the
 * engine's spectrum cells. Draw stores that snapshot in mDrawn and then paints. AddChangedAreas
 * compares a fresh snapshot with mDrawn to choose the smallest area to repaint: the whole control,
 * the plot alone, or the union of the changed curves' areas. The view index is kept in the meter
 * history and written here on a tab press.
 */
#include "OrvelGraph.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "CurveFlags.h"
#include "GraphCurve.h"
#include "GraphParts.h"
#include "IEditorDelegate.h"
#include "IGraphics.h"
#include "IParam.h"
#include "LoudnessEngine.h"
#include "OrvelNormalizer.h"
#include "Palette.h"
#include "UIText.h"
#include "ValueText.h"

namespace orvelui {
namespace {

// These are the parameter table's defaults, used when the delegate or the parameter is missing.
constexpr double kDefaultTarget = kParamTable[kParamTargetLufs].defaultValue;  // LUFS
constexpr double kDefaultMode = kParamTable[kParamMode].defaultValue;

constexpr float kThinWidth = 1.2f, kLoudnessWidth = 1.5f, kCurrentWindowWidth = 1.9f;

// The loudness view's curves, bottom to top: the fader under the loudness curves.
struct LoudnessCurve {
  int flag;
  int curve;
  GraphScale scale;
  float width;
};
// Curves are drawn in array order, so the fader curve is painted first and lies under the loudness
// curves.
constexpr std::array<LoudnessCurve, kNumCurveFlags> kLoudnessCurves = {{
    {kFlagFader, kCurveFader, kFaderScale, kThinWidth},
    {kFlagCustom, kCurveCustom, kLoudnessScale, kLoudnessWidth},
    {kFlagIntegrated, kCurveIntegrated, kLoudnessScale, kLoudnessWidth},
    {kFlagShort, kCurveShort, kLoudnessScale, kLoudnessWidth},
    {kFlagMomentary, kCurveMomentary, kLoudnessScale, kLoudnessWidth},
}};

// The measurement window of a mode value: 0 momentary, 1 short-term, 2 integrated, 3 custom.
int CurrentWindow(double mode) {
  // Non-finite values use the default mode. The clamp keeps the truncated value inside int32 range
  // before the cast, which is undefined for doubles outside that range.
  const double whole = std::isfinite(mode) ? std::clamp(std::trunc(mode), -1.0e9, 1.0e9) : kDefaultMode;
  return WindowOfMode(static_cast<std::int32_t>(whole));
}

// Calls draw(curve, style) for each curve the view shows, in drawing order; none for the
// spectrum view.
template <typename Draw>
void ForEachCurve(const MeterHistory& history, EGraphView view, int window, Draw draw) {
  if (view == kViewLoudness) {
    for (const LoudnessCurve& c : kLoudnessCurves) {
      // kCurveFlags holds pointers to the history's boolean members; a cleared switch skips its
      // curve.
      if (!(history.*kCurveFlags[static_cast<std::size_t>(c.flag)])) continue;
      draw(c.curve, CurveStyle{kCurveFlagColors[static_cast<std::size_t>(c.flag)], c.scale, c.width,
                               ECurveStroke::Solid});
    }
    return;
  }
  if (view != kViewFader) return;
  // In the fader view each window's curve is thin and dashed, except the current mode's window,
  // which is wider and solid.
  for (int w = 0; w < kFlagFader; ++w) {  // the windows' flags are the first four switches
    if (!(history.*kCurveFlags[static_cast<std::size_t>(w)])) continue;
    const bool current = w == window;
    draw(kCurveModeFaderM + w,
         CurveStyle{kCurveFlagColors[static_cast<std::size_t>(w)], kFaderScale,
                    current ? kCurrentWindowWidth : kThinWidth, current ? ECurveStroke::Solid : ECurveStroke::Dashed});
  }
}

}  // namespace

OrvelGraph::OrvelGraph(const IRECT& bounds, MeterHistory& history, const LoudnessEngine& engine)
    : IControl(bounds), mHistory(history), mEngine(engine) {}

void OrvelGraph::OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod&) {
  // A press outside the tabs gives a negative index and is ignored.
  const int tab = GraphGeometry(mRECT).TabAt(x, y);
  if (tab < 0) return;
  mHistory.mView = tab;
  SetDirty();
}

void OrvelGraph::OnMouseOver(float x, float y, const iplug::igraphics::IMouseMod& mod) {
  // The tooltip depends on where the pointer hovers, over the tabs or elsewhere, and uses the
  // current language.
  SetTooltip(UIStr(GraphGeometry(mRECT).TabAt(x, y) < 0 ? kTextGraphTip : kTextGraphTabsTip));
  IControl::OnMouseOver(x, y, mod);
}

double OrvelGraph::ParamOr(int paramIdx, double fallback) const {
  const iplug::IEditorDelegate* delegate = GetDelegate();
  const iplug::IParam* param = delegate ? delegate->GetParam(paramIdx) : nullptr;
  return param ? param->Value() : fallback;
}

OrvelGraph::Shown OrvelGraph::Current() const {
  const GraphGeometry geo(mRECT);
  // Only what the view shows: the target in the loudness view, the window in the fader view,
  // the curve flags in both.
  Shown shown{};
  shown.lang = gLang.load();
  shown.view = DrawnView(mHistory.mView);
  // Fields the view does not show keep their zero defaults, so a change to them elsewhere cannot
  // make two snapshots differ.
  shown.window = shown.view == kViewFader ? CurrentWindow(ParamOr(kParamMode, kDefaultMode)) : 0;
  shown.target = shown.view == kViewLoudness ? static_cast<float>(ParamOr(kParamTargetLufs, kDefaultTarget)) : 0.0f;
  if (shown.view != kViewSpectrum)
    for (std::size_t f = 0; f < shown.flags.size(); ++f) shown.flags[f] = mHistory.*kCurveFlags[f];
  // Measured time is taken in every view, because the time readout is drawn in all three.
  shown.seconds = MeasuredSeconds(mHistory.mMeasuredSamples, mHistory.mSampleRate);
  if (shown.view == kViewSpectrum) {
    // One load per cell: the audio thread may store new values meanwhile; the graph draws
    // the levels loaded here.
    const SpectrumCells& cells = mEngine.Spectrum();
    // A non-finite level is replaced by the bottom of the spectrum scale; a NaN would compare
    // unequal to itself and mark the graph changed on every check.
    for (std::size_t j = 0; j < cells.size(); ++j) shown.spectrum[j] = FiniteOr(cells[j].load(), kSpectrumScale.lo);
    return shown;
  }
  // The point count is limited both by what the plot can hold and by how much history has been
  // filled.
  const int n = std::min(geo.MaxPoints(), static_cast<int>(mHistory.mFill));
  std::size_t drawn = 0;
  ForEachCurve(mHistory, shown.view, shown.window, [&](int curve, const CurveStyle& style) {
    // Curves are packed from slot 0 in drawing order, and unused slots keep their defaults.
    shown.curves[drawn++] = ShownCurve(geo, mHistory, curve, n, style);
  });
  return shown;
}

void OrvelGraph::AddChangedAreas(std::vector<IRECT>& areas) const {
  const Shown now = Current();
  if (mDrawn == now) return;
  // A first draw, or any difference that SameOutsidePlot reports, repaints the whole control.
  if (!mDrawn || !mDrawn->SameOutsidePlot(now)) {
    areas.push_back(DrawingBounds());
    return;
  }
  const GraphGeometry geo(mRECT);
  // A new spectrum or time value repaints the plot only.
  if (mDrawn->spectrum != now.spectrum || mDrawn->seconds != now.seconds) {
    areas.push_back(geo.Plot());
    return;
  }
  // Only curves changed: where their points were and are (a flat one growing at its end
  // only there).
  IRECT changed;
  // Curves are compared slot by slot, and for each one that changed, its old and new areas are
  // added to the union.
  for (std::size_t k = 0; k < now.curves.size(); ++k) {
    const CurveShown& before = mDrawn->curves[k];
    if (!(before == now.curves[k])) changed = changed.Union(ChangedCurveArea(geo, before, now.curves[k]));
  }
  if (!changed.Empty()) areas.push_back(changed);
}

void OrvelGraph::Draw(iplug::igraphics::IGraphics& g) {
  const Shown& shown = mDrawn.emplace(Current());
  const GraphGeometry geo(mRECT);
  const EGraphView view = shown.view;
  const int window = shown.window;

  // Drawing order: the background and grid, the labels, readout and tabs, then the clipped plot
  // contents, then the legends and scales on top.
  g.FillRoundRect(kColorGraphBg, mRECT, 5.0f);
  g.DrawRoundRect(kColorOutline, mRECT.GetPadded(-0.5f), 5.0f, nullptr, 1.0f);

  LabelSpace labels;  // the target and the time stay readable under the fader scale
  if (view == kViewLoudness) DrawLoudnessGrid(g, geo, shown.target, labels);
  if (view == kViewFader) DrawFaderGrid(g, geo);
  if (view == kViewSpectrum) DrawSpectrumGrid(g, geo);
  if (view != kViewSpectrum) DrawTimeLabels(g, geo, labels);
  DrawTimeReadout(g, geo, mHistory);
  DrawTabs(g, geo, view);

  // Clipping to the plot keeps curves and spectrum bars off the labels; the clip is reset before
  // the legends are drawn.
  g.PathClipRegion(geo.Plot());
  if (view == kViewSpectrum) {
    DrawSpectrum(g, geo, shown.spectrum);
  } else {
    // DrawCurves reads the history directly, while the spectrum is drawn from the snapshot's
    // levels.
    DrawCurves(g, geo, view, window);
  }
  g.PathClipRegion();

  if (view == kViewSpectrum) {
    DrawSpectrumTitle(g, geo);
  } else if (view == kViewFader) {
    DrawFaderLegend(g, geo, mHistory, window);
  } else {
    // In the loudness view the fader scale appears only when its switch is on, and it uses the
    // label space so the target and time labels stay readable.
    if (mHistory.mShowFader) DrawFaderScale(g, geo, labels);
    DrawLoudnessLegend(g, geo, mHistory);
  }
}

void OrvelGraph::DrawCurves(iplug::igraphics::IGraphics& g, const GraphGeometry& geo, EGraphView view,
                            int window) const {
  const int n = std::min(geo.MaxPoints(), static_cast<int>(mHistory.mFill));
  // Fewer than two points cannot form a line, so nothing is drawn.
  if (n < 2) return;
  ForEachCurve(mHistory, view, window,
               [&](int curve, const CurveStyle& style) { DrawCurve(g, geo, mHistory, curve, n, style); });
}

}  // namespace orvelui
