#include "IPluginBase.h"

#include <algorithm>

#include "IHostConnection.h"

namespace iplug {

IPluginBase::IPluginBase(const InstanceInfo&, const Config& config)
    : IEditorDelegate(config.nParams),
      IPlugProcessor(config),
      mConfig(config),
      mChangedByHost(std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(NParams()))),
      mClock(&MonotonicClock()) {}

IPluginBase::~IPluginBase() {
  // The product's members are gone already: no tick and no editor may reach them now.
  StopIdleTimer();
  CloseWindow();
}

void IPluginBase::SetParameterValueFromHost(int paramIdx, double normalizedValue) noexcept {
  IParam* param = GetParam(paramIdx);
  if (!param) return;
  param->SetNormalized(normalizedValue);
  mChangedByHost[paramIdx].store(true, std::memory_order_release);
}

void IPluginBase::RestoreParamValues(std::span<const double> plainValues) {
  const int n = std::min(NParams(), static_cast<int>(plainValues.size()));
  for (int i = 0; i < n; ++i) GetParam(i)->Set(plainValues[static_cast<std::size_t>(i)]);
  for (int i = 0; i < n; ++i) OnParamChange(i, kPresetRecall);
  SendCurrentParamValuesFromDelegate();
}

void IPluginBase::OnTimer() noexcept {
  // Nothing escapes into the loop or the host; the next tick tries again.
  mTimerGuard.Run([this] {
    for (int i = 0; i < NParams(); ++i) {
      if (!mChangedByHost[i].exchange(false, std::memory_order_acq_rel)) continue;
      UpdateParamControls(i);
      OnParamChange(i, kHost);
      OnParamChangeUI(i, kHost);
    }
    OnIdle();
  });
}

void IPluginBase::StartIdleTimer(ITimerFactory& timers) {
  mIdleTimer.reset();
  mIdleTimer = timers.StartTimer(kIdleTimerMs, [this] { OnTimer(); });
}

void IPluginBase::OnLatencyChanged(int samples) {
  if (IHostConnection* host = GetHostConnection()) host->LatencyChanged(samples);
}

}  // namespace iplug
