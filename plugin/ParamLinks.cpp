// Parameter links after edits made in the editor, and program-made changes as complete
// edit gestures. User-interface thread.
#include <cmath>

#include "OrvelNormalizer.h"
#include "ScopedFlag.h"

namespace {

constexpr double kMomentaryWindowMs = 400.0;
constexpr double kShortWindowMs = 3000.0;
constexpr double kWindowTolerance = 0.5;

}  // namespace

void OrvelNormalizer::SetParamPlain(int paramIdx, double value) {
  const iplug::IParam* param = GetParam(paramIdx);
  if (!param) return;
  BeginInformHostOfParamChangeFromUI(paramIdx);
  double clamped = value < param->GetMax() ? value : param->GetMax();  // not a number: the maximum
  if (clamped < param->GetMin()) clamped = param->GetMin();
  SendParameterValueFromUI(paramIdx, param->ToNormalized(clamped));
  EndInformHostOfParamChangeFromUI(paramIdx);
}

void OrvelNormalizer::OnParamChangeUI(int paramIdx, iplug::EParamSource source) {
  if (source != iplug::kUI || mApplyingParams) return;

  const auto mode = static_cast<std::int32_t>(ParamValue(kParamMode));
  if (paramIdx == kParamMode) {
    const std::int32_t window = WindowOfMode(mode);
    const ScopedFlag applying(mApplyingParams);
    if (window == kModeMomentary || window == kModeShort) {
      const double windowMs = window == kModeMomentary ? kMomentaryWindowMs : kShortWindowMs;
      if (std::fabs(ParamValue(kParamCustomMs) - windowMs) > kWindowTolerance) SetParamPlain(kParamCustomMs, windowMs);
    }
    if (window == kModeMomentary) {
      SetParamPlain(kParamAttackMs, 80.0);
      SetParamPlain(kParamReleaseMs, 300.0);
    } else if (window == kModeShort || window == kModeIntegrated) {
      SetParamPlain(kParamAttackMs, 250.0);
      SetParamPlain(kParamReleaseMs, 1000.0);
    }
  } else if (paramIdx == kParamCustomMs) {
    const std::int32_t custom = IsCWeighted(mode) ? kModeCustomC : kModeCustom;
    if (mode == custom) return;
    const ScopedFlag applying(mApplyingParams);
    SetParamPlain(kParamMode, custom);
  } else {
    return;
  }
  RefreshControls();
}

void OrvelNormalizer::RefreshControls() {
  if (!GetUI()) return;
  SendCurrentParamValuesFromDelegate();
  if (iplug::igraphics::IGraphics* ui = GetUI()) ui->SetAllControlsDirty();
}
