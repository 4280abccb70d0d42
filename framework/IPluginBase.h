#pragma once
// The plug-in base every product class derives from: one object that is both the editor
// delegate (user-interface side) and the processor (audio side), with the configuration,
// the host connection, host-made parameter changes, the idle timer and the clock.
//
// Threads: SetParameterValueFromHost may run on any thread (the audio thread included);
// RestoreParamValues, SetHost, OnTimer, the timer functions and the clock setter run on the
// user-interface thread.
// The timer period is in milliseconds.
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "CallbackGuard.h"
#include "Config.h"
#include "IClock.h"
#include "IEditorDelegate.h"
#include "IPlugProcessor.h"
#include "ITimer.h"

namespace iplug {

constexpr int kIdleTimerMs = 20;

class IPluginBase : public IEditorDelegate, public IPlugProcessor {
 public:
  IPluginBase(const InstanceInfo& info, const Config& config);
  ~IPluginBase() override;

  const Config& GetConfig() const { return mConfig; }

  // The host's name and packed version (as Config::vendorVersion packs it), as the
  // deliverable that hosts the plug-in tells them; empty and 0 until then.
  void SetHost(std::string_view name, std::uint32_t version) {
    mHostName = name;
    mHostVersion = version;
  }
  const std::string& GetHostName() const { return mHostName; }
  std::uint32_t GetHostVersion() const { return mHostVersion; }

  // A change made by the host (normalised 0..1): stored at once, lock-free and without
  // allocation; the editor side hears of it at the next OnTimer.
  void SetParameterValueFromHost(int paramIdx, double normalizedValue) noexcept;

  // A restored state: plain values in index order (values beyond NParams() are ignored,
  // missing ones keep their value). Each is stored and announced with OnParamChange
  // (kPresetRecall); then every value goes to the controls. No edit of the editor: nothing
  // reaches OnParamChangeUI with kUI.
  void RestoreParamValues(std::span<const double> plainValues);

  // The idle-timer tick: forwards the host's changes since the last tick to the controls,
  // each with OnParamChange and OnParamChangeUI (kHost), then calls OnIdle. Catches every
  // exception and reports it on standard error (CallbackGuard): loops and hosts call it
  // directly.
  void OnTimer() noexcept;
  // Runs OnTimer every kIdleTimerMs through the given loop until StopIdleTimer or destruction.
  void StartIdleTimer(ITimerFactory& timers);
  void StopIdleTimer() { mIdleTimer.reset(); }

  const IClock& GetClock() const { return *mClock; }
  // Replaces the clock (tests); it must outlive the plug-in.
  void SetClock(const IClock& clock) { mClock = &clock; }

 protected:
  void OnLatencyChanged(int samples) final;

 private:
  Config mConfig;
  std::string mHostName;
  std::uint32_t mHostVersion = 0;
  std::unique_ptr<std::atomic<bool>[]> mChangedByHost;  // one flag per parameter
  const IClock* mClock;
  std::unique_ptr<ITimer> mIdleTimer;
  CallbackGuard mTimerGuard{"idle timer"};
};

}  // namespace iplug
