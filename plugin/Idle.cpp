// The idle handler: pending preset actions, relayout after a language switch, and the meter
// history's ticks at 30 per second of elapsed time, after which the controls whose picture
// changed are redrawn (a control that shows the same as before costs no frame).
// User-interface thread, every 20 ms.
#include <algorithm>

#include "OrvelNormalizer.h"
#include "ScopedFlag.h"

namespace {

constexpr double kTickPeriodSeconds = 0.03333333333333333;
constexpr int kMaxTicksPerCall = 3;
constexpr double kResyncAfterSeconds = 0.5;

}  // namespace

void OrvelNormalizer::PostFactoryPreset(const PendingPreset& preset) {
  mPendingPreset = preset;
  mPendingAction = kPendingFactoryPreset;
}

void OrvelNormalizer::PostUserPresetAction(EPendingAction action) {
  if (action == kPendingSavePreset || action == kPendingLoadPreset) mPendingAction = action;
}

void OrvelNormalizer::OnIdle() {
  if (!GetUI()) {
    mLastMeterTick = 0;  // actions and a relayout wait for the next call with an editor
    return;
  }
  if (mInIdle) return;  // nested call from a modal loop inside this handler
  {
    const ScopedFlag inIdle(mInIdle);
    if (mPendingAction != kPendingNone) {
      const std::int32_t action = mPendingAction;
      mPendingAction = kPendingNone;
      switch (action) {
        case kPendingFactoryPreset: ApplyFactoryPreset(); break;
        case kPendingSavePreset: SaveUserPreset(); break;
        case kPendingLoadPreset: LoadUserPreset(); break;
        default: break;
      }
    }
    // The action may have closed the editor (a dialog, or a host reacting to the edits).
    if (!GetUI()) {
      mLastMeterTick = 0;
      return;
    }
    if (mRelayoutPending) {
      mRelayoutPending = false;
      iplug::igraphics::IGraphics* ui = GetUI();
      ui->RemoveAllControls();
      LayoutUI(ui);
      RefreshControls();
    }
  }
  AdvanceMeterHistory();
}

void OrvelNormalizer::ApplyFactoryPreset() {
  {
    const ScopedFlag applying(mApplyingParams);
    SetParamPlain(kParamTargetLufs, static_cast<double>(mPendingPreset.targetLufs));
    SetParamPlain(kParamCeiling, static_cast<double>(mPendingPreset.ceiling));
    SetParamPlain(kParamReleaseMs, static_cast<double>(mPendingPreset.releaseMs));
    SetParamPlain(kParamAttackMs, static_cast<double>(mPendingPreset.attackMs));
    SetParamPlain(kParamMode, kModeIntegrated);
    SetParamPlain(kParamNormalize, 1.0);
  }
  RefreshControls();
}

void OrvelNormalizer::AdvanceMeterHistory() {
  const std::int64_t now = GetClock().NowNs();
  if (mLastMeterTick == 0) {
    mLastMeterTick = now;
    return;
  }
  const double elapsed = static_cast<double>(now - mLastMeterTick) / 1e9;
  if (elapsed > kResyncAfterSeconds) {
    mLastMeterTick = now;  // the lost time is dropped
    return;
  }
  const double due = elapsed / kTickPeriodSeconds;
  if (!(due >= 1.0)) return;  // the time accumulates
  const int ticks = due >= kMaxTicksPerCall ? kMaxTicksPerCall : static_cast<int>(due);
  mLastMeterTick -= static_cast<std::int64_t>(ticks * -kTickPeriodSeconds * 1e9);
  for (int i = 0; i < ticks; ++i) mHistory.Tick(mEngine, GetSampleRate());
  if (iplug::igraphics::IGraphics* ui = GetUI()) ui->SetChangedControlsDirty();
}
