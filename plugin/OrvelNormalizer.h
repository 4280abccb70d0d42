#pragma once
// The plug-in class that both deliverables run: the configuration (PluginConfig.h), the 14
// parameters (described in ParamTable.h), the audio path into the engine, the parameter
// links, the idle handler, the preset actions and the language switch.
//
// Threads: ProcessBlock and FillEngineSettings run on the audio thread; OnReset on the
// thread that configures processing while no block runs; everything else on the
// user-interface thread. Parameter values are plain (LUFS, ms, dB, dBFS, linear volume);
// times on the idle clock are nanoseconds.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "EngineSettings.h"
#include "IPluginBase.h"
#include "IPopupMenu.h"
#include "LoudnessEngine.h"
#include "MeterHistory.h"
#include "ParamTable.h"
#include "PluginConfig.h"
#include "UIText.h"

// Work the editor's callbacks leave for the next idle call.
enum EPendingAction : std::int32_t {
  kPendingNone = 0,
  kPendingFactoryPreset = 1,
  kPendingSavePreset = 2,
  kPendingLoadPreset = 3
};

// The four values a factory preset sets.
struct PendingPreset {
  float targetLufs = 0.0f;  // LUFS
  float ceiling = 0.0f;     // dBFS
  float releaseMs = 0.0f;   // UP speed
  float attackMs = 0.0f;    // DOWN speed
};

class OrvelNormalizer : public iplug::IPluginBase {
 public:
  explicit OrvelNormalizer(const iplug::InstanceInfo& info);
  ~OrvelNormalizer() override;

  // Editor delegate.
  void OnParamChangeUI(int paramIdx, iplug::EParamSource source) override;
  void OnIdle() override;

  // Processor. A host block in either width goes through the engine's 32-bit work buffers:
  // 64-bit samples are rounded on the way in and widened on the way out, 32-bit ones copied.
  void OnReset() override;
  void ProcessBlock(const iplug::sample* const* inputs, iplug::sample* const* outputs, int nFrames) noexcept override;
  void ProcessBlock(const float* const* inputs, float* const* outputs, int nFrames) noexcept override;

  // One snapshot of every parameter, in the engine's units.
  void FillEngineSettings(EngineSettings& settings) const noexcept;

  // A change made by the program: clamped to the parameter's range (not a number becomes
  // the maximum) and sent as one complete edit gesture. Unknown indices do nothing.
  void SetParamPlain(int paramIdx, double value);

  // The PRESET menu: rebuilt in the current language at every opening and opened below the
  // control; the choice is left for the next idle call (orvelui::PresetMenuChosenFunc).
  void ShowPresetMenu(iplug::igraphics::IControl& control);
  const iplug::igraphics::IPopupMenu& GetPresetMenu() const { return mPresetMenu; }
  iplug::igraphics::IPopupMenu& GetPresetMenu() { return mPresetMenu; }

  // The editor's choices, carried out at the next idle call with an editor open; a later
  // choice replaces an earlier one. A factory preset's values:
  void PostFactoryPreset(const PendingPreset& preset);
  // The save or load entry (kPendingSavePreset, kPendingLoadPreset); others are ignored.
  void PostUserPresetAction(EPendingAction action);

  // User preset files, started by the idle handler with an editor open: the save or open
  // prompt starts in DefaultUserPresetFolder (saving creates it) and returns at once; its
  // answer, later, writes the file, or loads it (LoadUserPresetFile). Nothing happens while
  // a prompt is open already, or when the editor closes first. Failures are silent.
  void SaveUserPreset();
  void LoadUserPreset();
  // Applies the file's values without links and, when any were found, updates the controls.
  void LoadUserPresetFile(const std::string& path);
  // Writes every parameter's current value to path, with ".orvelpreset" appended unless the
  // file name holds it already. The old file is replaced in one step or left untouched;
  // false when nothing was written.
  bool WriteUserPresetFile(const std::string& path);
  // SetParamPlain for the parameter whose preset id is id; unknown ids change nothing.
  void ApplyPresetValue(std::string_view id, double value);

  // The language switch: sets the process-wide language, stores it in the settings file and
  // has this instance's editor laid out again at its next idle call.
  void SwitchLanguage(orvelui::ELang language);

  LoudnessEngine& GetEngine() { return mEngine; }
  const LoudnessEngine& GetEngine() const { return mEngine; }
  MeterHistory& GetHistory() { return mHistory; }
  const MeterHistory& GetHistory() const { return mHistory; }

 private:
  void InitParams();
  template <class T>
  void ProcessSamples(const T* const* inputs, T* const* outputs, int nFrames) noexcept;
  double ParamValue(int paramIdx) const noexcept { return GetParam(paramIdx)->Value(); }
  // Sends every parameter value to the controls and marks them dirty, when an editor is open.
  void RefreshControls();
  void ApplyFactoryPreset();
  void AdvanceMeterHistory();

  iplug::igraphics::IPopupMenu mPresetMenu;  // first: outlives the editor's last reference
  std::int64_t mLastMeterTick = 0;  // ns on the clock; 0: the next idle call resynchronises
  std::int32_t mPendingAction = kPendingNone;
  PendingPreset mPendingPreset;
  bool mRelayoutPending = false;
  bool mInIdle = false;
  bool mApplyingParams = false;  // own-change guard: no links while set (ScopedFlag)
  std::vector<std::vector<float>> mWorkBuffers;
  std::int32_t mWorkFrames = 0;
  LoudnessEngine mEngine;
  MeterHistory mHistory;
};

// Creates one instance; safe to call from several threads at once (constructions run one
// after another). Null when the construction failed: no exception leaves it.
std::unique_ptr<OrvelNormalizer> CreatePluginInstance(const iplug::InstanceInfo& info) noexcept;
