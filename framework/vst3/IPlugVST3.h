#pragma once
// The framework's VST3 layer: one object that is the host's component, audio processor and
// edit controller (a single-component effect), wrapping one plug-in and translating every
// host call to the framework. It adds the bypass parameter (ID kBypassParamId) and serves
// the component state (StateCodec.h).
//
// The editor opens in a host's window through IPlugVST3View (createView). The plug-in's idle
// timer runs on the platform's instance loop from initialize to terminate when there is one
// (on Linux the host context's run loop), else on the view's loop while the editor is open
// (ViewPlatform.h).
//
// Threads, as VST3 hosts call them: process on the audio thread; setProcessing on the
// audio or the user-interface thread; everything else on the user-interface thread.
// Parameter IDs 0..NParams()-1 are the plug-in's indices; values crossing the interfaces
// are normalised 0..1. Every entry point catches everything: no exception reaches the host.
#include <atomic>
#include <memory>
#include <vector>

#include "BypassPath.h"
#include "EditorWindowHost.h"
#include "IHostConnection.h"
#include "IParam.h"
#include "IPluginBase.h"
#include "ITimer.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace iplug {

class IPlugVST3View;

constexpr Steinberg::Vst::ParamID kBypassParamId = 65536;

// The SDK's interfaces have no virtual destructor: like every COM-style object, this one is
// deleted by its own release(), never through an interface pointer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class IPlugVST3 final : public Steinberg::Vst::IComponent,
                        public Steinberg::Vst::IAudioProcessor,
                        public Steinberg::Vst::IEditController,
                        public IHostConnection {
 public:
  using tresult = Steinberg::tresult;
  using uint32 = Steinberg::uint32;
  using int32 = Steinberg::int32;
  using TUID = Steinberg::TUID;
  using ParamID = Steinberg::Vst::ParamID;
  using ParamValue = Steinberg::Vst::ParamValue;
  using IBStream = Steinberg::IBStream;

  // Takes the plug-in (not null) over and becomes its host connection. The new object
  // carries one reference, which goes to the caller.
  explicit IPlugVST3(std::unique_ptr<iplug::IPluginBase> plugin);

  // --- FUnknown ---
  tresult PLUGIN_API queryInterface(const TUID interfaceId, void** obj) noexcept override;
  uint32 PLUGIN_API addRef() noexcept override;
  uint32 PLUGIN_API release() noexcept override;

  // --- IPluginBase (Steinberg) ---
  // Keeps the host context; when the platform has an instance loop for it (a Linux host's run
  // loop), the plug-in's idle timer runs on it until terminate. A second call with the same
  // context changes nothing.
  tresult PLUGIN_API initialize(Steinberg::FUnknown* context) noexcept override;
  // Closes an open editor and releases every host object.
  tresult PLUGIN_API terminate() noexcept override;

  // --- IComponent ---
  tresult PLUGIN_API getControllerClassId(TUID classId) noexcept override;
  tresult PLUGIN_API setIoMode(Steinberg::Vst::IoMode mode) noexcept override;
  int32 PLUGIN_API getBusCount(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir) noexcept override;
  tresult PLUGIN_API getBusInfo(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir, int32 index,
                                Steinberg::Vst::BusInfo& bus) noexcept override;
  tresult PLUGIN_API getRoutingInfo(Steinberg::Vst::RoutingInfo& inInfo,
                                    Steinberg::Vst::RoutingInfo& outInfo) noexcept override;
  tresult PLUGIN_API activateBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir, int32 index,
                                 Steinberg::TBool state) noexcept override;
  // Activating prepares processing when no successful set-up has done it yet.
  tresult PLUGIN_API setActive(Steinberg::TBool state) noexcept override;
  // The component state, also served as the controller's state (one object, one state).
  // A state that is short or holds a value that is not finite is refused with nothing
  // applied; values out of range are clamped. Restoring links nothing.
  tresult PLUGIN_API setState(IBStream* state) noexcept override;
  tresult PLUGIN_API getState(IBStream* state) noexcept override;

  // --- IAudioProcessor ---
  // Mono to mono or stereo to stereo, as the plug-in's channel layouts allow.
  tresult PLUGIN_API setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs, int32 numIns,
                                        Steinberg::Vst::SpeakerArrangement* outputs,
                                        int32 numOuts) noexcept override;
  tresult PLUGIN_API getBusArrangement(Steinberg::Vst::BusDirection dir, int32 index,
                                       Steinberg::Vst::SpeakerArrangement& arr) noexcept override;
  tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) noexcept override;
  uint32 PLUGIN_API getLatencySamples() noexcept override;
  // Sample rate and largest block go to the plug-in, which is reset (OnReset).
  tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup) noexcept override;
  // Switching processing off resets the plug-in (no allocation: sizes are unchanged).
  tresult PLUGIN_API setProcessing(Steinberg::TBool state) noexcept override;
  // Host parameter changes (the last point of each queue) apply before the block's audio
  // and reach the user-interface thread as host changes. 32- or 64-bit audio, handed to the
  // plug-in in that width; blocks longer than the set-up's largest are processed in pieces
  // of that size.
  tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) noexcept override;
  uint32 PLUGIN_API getTailSamples() noexcept override;

  // --- IEditController ---
  tresult PLUGIN_API setComponentState(IBStream* state) noexcept override;
  int32 PLUGIN_API getParameterCount() noexcept override;
  tresult PLUGIN_API getParameterInfo(int32 paramIndex, Steinberg::Vst::ParameterInfo& info) noexcept override;
  tresult PLUGIN_API getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                           Steinberg::Vst::String128 string) noexcept override;
  tresult PLUGIN_API getParamValueByString(ParamID id, Steinberg::Vst::TChar* string,
                                           ParamValue& valueNormalized) noexcept override;
  ParamValue PLUGIN_API normalizedParamToPlain(ParamID id, ParamValue valueNormalized) noexcept override;
  ParamValue PLUGIN_API plainParamToNormalized(ParamID id, ParamValue plainValue) noexcept override;
  ParamValue PLUGIN_API getParamNormalized(ParamID id) noexcept override;
  // A host change: stored at once and passed to the user-interface thread as one.
  tresult PLUGIN_API setParamNormalized(ParamID id, ParamValue value) noexcept override;
  tresult PLUGIN_API setComponentHandler(Steinberg::Vst::IComponentHandler* handler) noexcept override;
  // A new view for the name "editor" when the plug-in has an editor; null otherwise.
  Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString name) noexcept override;

  // --- IHostConnection: the plug-in's edits and latency changes to the component handler ---
  void BeginEdit(int paramIdx) override;
  void PerformEdit(int paramIdx, double normalizedValue) override;
  void EndEdit(int paramIdx) override;
  void LatencyChanged(int samples) override;
  // The host's context menu for the parameter (IComponentHandler3), at the point in the
  // open view; nothing without such a host or an open editor.
  void PopupContextMenuForParam(int paramIdx, float x, float y) override;

  // --- For the editor's view (IPlugVST3View) ---
  // Opens the plug-in's editor for the view; false when none is made or another view has it
  // open. Without an instance loop, the idle timer runs on host.timers until CloseEditor.
  bool OpenEditor(IPlugVST3View& view, const EditorWindowHost& host) noexcept;
  // Closes the editor if this view has it open.
  void CloseEditor(IPlugVST3View& view) noexcept;
  // The open editor; null while none is open.
  igraphics::IGraphics* Editor() const noexcept { return mPlugin->GetUI(); }
  // The host context given to initialize; null before and after.
  Steinberg::FUnknown* HostContext() const noexcept { return mHostContext; }
  // The editor's size in editor units.
  int EditorWidth() const noexcept { return mPlugin->GetConfig().plugWidth; }
  int EditorHeight() const noexcept { return mPlugin->GetConfig().plugHeight; }

 private:
  ~IPlugVST3() override;

  // The plug-in's parameter or the bypass for an ID; null for any other.
  IParam* ParamForId(ParamID id) noexcept;
  int32 BusChannels(Steinberg::Vst::BusDirection dir) const noexcept;
  void ReleaseHostObjects() noexcept;

  // Resets the plug-in and sizes the bypass for its block size; false, with processing
  // silent, when either fails.
  bool PrepareProcessing() noexcept;
  bool IsPrepared() const noexcept { return mChunkFrames > 0 && mPlugin->IsReset(); }
  void ApplyParameterChanges(Steinberg::Vst::IParameterChanges* changes) noexcept;
  void ProcessAudio(Steinberg::Vst::ProcessData& data) noexcept;
  // The host's channels in pieces of at most mChunkFrames, through the bypass and the plug-in.
  template <class T>
  void ProcessPieces(ChannelPointers<T>& pointers, T* const* inputs, int nIn, T* const* outputs, int nOut,
                     int nFrames, bool bypassed) noexcept;

  tresult ReadState(IBStream* stream);
  tresult WriteState(IBStream* stream);

  std::atomic<uint32> mRefCount{1};
  std::unique_ptr<iplug::IPluginBase> mPlugin;
  IParam mBypass;

  Steinberg::FUnknown* mHostContext = nullptr;                   // held reference
  Steinberg::Vst::IComponentHandler* mComponentHandler = nullptr;  // held reference
  std::unique_ptr<ITimerFactory> mTimers;                          // the instance loop (ViewPlatform.h)
  IPlugVST3View* mEditorView = nullptr;  // the view that has the editor open (it holds a reference to this)
  bool mIdleOnView = false;              // the idle timer runs on that view's run loop

  std::atomic<int32> mBusChannels[2];  // current input and output channel counts

  // Processing storage: the bypass is sized by PrepareProcessing for pieces of mChunkFrames;
  // the pointer lists, one per sample width, at construction.
  int mChunkFrames = 0;
  ChannelPointers<double> mHost64;
  ChannelPointers<float> mHost32;
  BypassPath mBypassPath;
};
#pragma GCC diagnostic pop

}  // namespace iplug
