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

namespace orvelui {
namespace {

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
constexpr std::array<LoudnessCurve, kNumCurveFlags> kLoudnessCurves = {{
    {kFlagFader, kCurveFader, kFaderScale, kThinWidth},
    {kFlagCustom, kCurveCustom, kLoudnessScale, kLoudnessWidth},
    {kFlagIntegrated, kCurveIntegrated, kLoudnessScale, kLoudnessWidth},
    {kFlagShort, kCurveShort, kLoudnessScale, kLoudnessWidth},
    {kFlagMomentary, kCurveMomentary, kLoudnessScale, kLoudnessWidth},
}};

// The measurement window of a mode value: 0 momentary, 1 short-term, 2 integrated, 3 custom.
int CurrentWindow(double mode) {
  const double whole = std::isfinite(mode) ? std::clamp(std::trunc(mode), -1.0e9, 1.0e9) : kDefaultMode;
  return WindowOfMode(static_cast<std::int32_t>(whole));
}

}  // namespace

OrvelGraph::OrvelGraph(const IRECT& bounds, MeterHistory& history, const LoudnessEngine& engine)
    : IControl(bounds), mHistory(history), mEngine(engine) {}

void OrvelGraph::OnMouseDown(float x, float y, const iplug::igraphics::IMouseMod&) {
  const int tab = GraphGeometry(mRECT).TabAt(x, y);
  if (tab < 0) return;
  mHistory.mView = tab;
  SetDirty(false);
}

void OrvelGraph::OnMouseOver(float x, float y, const iplug::igraphics::IMouseMod& mod) {
  SetTooltip(UIStr(GraphGeometry(mRECT).TabAt(x, y) < 0 ? kTextGraphTip : kTextGraphTabsTip));
  IControl::OnMouseOver(x, y, mod);
}

double OrvelGraph::ParamOr(int paramIdx, double fallback) const {
  const iplug::IEditorDelegate* delegate = GetDelegate();
  const iplug::IParam* param = delegate ? delegate->GetParam(paramIdx) : nullptr;
  return param ? param->Value() : fallback;
}

void OrvelGraph::Draw(iplug::igraphics::IGraphics& g) {
  const GraphGeometry geo(mRECT);
  const EGraphView view = DrawnView(mHistory.mView);
  const int window = CurrentWindow(ParamOr(kParamMode, kDefaultMode));

  g.FillRoundRect(kColorGraphBg, mRECT, 5.0f);
  g.DrawRoundRect(kColorOutline, mRECT.GetPadded(-0.5f), 5.0f, nullptr, 1.0f);

  LabelSpace labels;  // the target and the time stay readable under the fader scale
  if (view == kViewLoudness)
    DrawLoudnessGrid(g, geo, static_cast<float>(ParamOr(kParamTargetLufs, kDefaultTarget)), labels);
  if (view == kViewFader) DrawFaderGrid(g, geo);
  if (view == kViewSpectrum) DrawSpectrumGrid(g, geo);
  if (view != kViewSpectrum) DrawTimeLabels(g, geo, labels);
  DrawTimeReadout(g, geo, mHistory);
  DrawTabs(g, geo, view);

  g.PathClipRegion(geo.Plot());
  if (view == kViewSpectrum) {
    DrawSpectrum(g, geo, mEngine.Spectrum());
  } else {
    DrawCurves(g, geo, view, window);
  }
  g.PathClipRegion();

  if (view == kViewSpectrum) {
    DrawSpectrumTitle(g, geo);
  } else if (view == kViewFader) {
    DrawFaderLegend(g, geo, mHistory, window);
  } else {
    if (mHistory.mShowFader) DrawFaderScale(g, geo, labels);
    DrawLoudnessLegend(g, geo, mHistory);
  }
}

void OrvelGraph::DrawCurves(iplug::igraphics::IGraphics& g, const GraphGeometry& geo, EGraphView view,
                            int window) const {
  const int n = std::min(geo.MaxPoints(), static_cast<int>(mHistory.mFill));
  if (n < 2) return;
  if (view == kViewLoudness) {
    for (const LoudnessCurve& c : kLoudnessCurves) {
      if (!(mHistory.*kCurveFlags[static_cast<std::size_t>(c.flag)])) continue;
      DrawCurve(g, geo, mHistory, c.curve, n,
                {kCurveFlagColors[static_cast<std::size_t>(c.flag)], c.scale, c.width, ECurveStroke::Solid});
    }
    return;
  }
  for (int w = 0; w < kFlagFader; ++w) {  // the windows' flags are the first four switches
    if (!(mHistory.*kCurveFlags[static_cast<std::size_t>(w)])) continue;
    const bool current = w == window;
    DrawCurve(g, geo, mHistory, kCurveModeFaderM + w, n,
              {kCurveFlagColors[static_cast<std::size_t>(w)], kFaderScale, current ? kCurrentWindowWidth : kThinWidth,
               current ? ECurveStroke::Solid : ECurveStroke::Dashed});
  }
}

}  // namespace orvelui
