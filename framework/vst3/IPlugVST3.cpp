// IPlugVST3: reference counting, interfaces, life cycle, busses, state and the plug-in's
// edits and latency changes to the host.
#include "IPlugVST3.h"

#include <utility>

#include "HostShield.h"
#include "IPlugVST3View.h"
#include "StateCodec.h"
#include "ViewPlatform.h"
#include "Vst3Text.h"
#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/vst/vstspeaker.h"

namespace iplug {

namespace Vst = Steinberg::Vst;
using Steinberg::kInternalError;
using Steinberg::kInvalidArgument;
using Steinberg::kResultFalse;
using Steinberg::kResultOk;
using Steinberg::kResultTrue;

namespace {

int32_t ChannelsOfArrangement(Vst::SpeakerArrangement arrangement) {
  if (arrangement == Vst::SpeakerArr::kMono) return 1;
  if (arrangement == Vst::SpeakerArr::kStereo) return 2;
  return -1;
}

Vst::SpeakerArrangement ArrangementOfChannels(int32_t channels) {
  if (channels == 1) return Vst::SpeakerArr::kMono;
  if (channels == 2) return Vst::SpeakerArr::kStereo;
  return Vst::SpeakerArr::kEmpty;
}

ERoute RouteOf(Vst::BusDirection dir) { return dir == Vst::kInput ? kInput : kOutput; }

// Room for a pointer per declared channel of each side.
template <class T>
ChannelPointers<T> ChannelPointersFor(const IPlugProcessor& plugin) {
  return {std::vector<const T*>(static_cast<std::size_t>(plugin.MaxNChannels(kInput))),
          std::vector<T*>(static_cast<std::size_t>(plugin.MaxNChannels(kOutput)))};
}

}  // namespace

IPlugVST3::IPlugVST3(std::unique_ptr<iplug::IPluginBase> plugin)
    : mPlugin(std::move(plugin)),
      mBusChannels{mPlugin->MaxNChannels(kInput), mPlugin->MaxNChannels(kOutput)},
      mHost64(ChannelPointersFor<double>(*mPlugin)),
      mHost32(ChannelPointersFor<float>(*mPlugin)) {
  mBypass.InitBool("Bypass", false);
  mPlugin->SetHostConnection(this);
}

IPlugVST3::~IPlugVST3() {
  ReleaseHostObjects();
  mPlugin->SetHostConnection(nullptr);
  mPlugin.reset();
}

void IPlugVST3::ReleaseHostObjects() noexcept {
  if (mEditorView) mEditorView->Close();
  mPlugin->StopIdleTimer();
  mTimers.reset();
  if (mComponentHandler) std::exchange(mComponentHandler, nullptr)->release();
  if (mHostContext) std::exchange(mHostContext, nullptr)->release();
}

// --- FUnknown ---

Steinberg::tresult PLUGIN_API IPlugVST3::queryInterface(const TUID interfaceId, void** obj) noexcept {
  if (!obj) return kInvalidArgument;
  using Steinberg::FUnknownPrivate::iidEqual;
  *obj = nullptr;
  if (iidEqual(interfaceId, Steinberg::FUnknown::iid) || iidEqual(interfaceId, Steinberg::IPluginBase::iid) ||
      iidEqual(interfaceId, Vst::IComponent::iid))
    *obj = static_cast<Vst::IComponent*>(this);
  else if (iidEqual(interfaceId, Vst::IAudioProcessor::iid))
    *obj = static_cast<Vst::IAudioProcessor*>(this);
  else if (iidEqual(interfaceId, Vst::IEditController::iid))
    *obj = static_cast<Vst::IEditController*>(this);
  if (!*obj) return Steinberg::kNoInterface;
  addRef();
  return kResultOk;
}

Steinberg::uint32 PLUGIN_API IPlugVST3::addRef() noexcept { return ++mRefCount; }

Steinberg::uint32 PLUGIN_API IPlugVST3::release() noexcept {
  const uint32 left = --mRefCount;
  if (left == 0) delete this;
  return left;
}

// --- IPluginBase ---

Steinberg::tresult PLUGIN_API IPlugVST3::initialize(Steinberg::FUnknown* context) noexcept {
  return Shield<tresult>(kInternalError, [&]() -> tresult {
    if (mHostContext) return mHostContext == context ? kResultOk : kResultFalse;
    if (!context) return kInvalidArgument;
    context->addRef();
    mHostContext = context;
    mTimers = MakeInstanceTimers(context);
    if (mTimers) mPlugin->StartIdleTimer(*mTimers);
    return kResultOk;
  });
}

Steinberg::tresult PLUGIN_API IPlugVST3::terminate() noexcept {
  ReleaseHostObjects();
  return kResultOk;
}

// --- IComponent ---

Steinberg::tresult PLUGIN_API IPlugVST3::getControllerClassId(TUID) noexcept {
  return Steinberg::kNotImplemented;  // the controller is this object
}

Steinberg::tresult PLUGIN_API IPlugVST3::setIoMode(Vst::IoMode) noexcept { return kResultOk; }

Steinberg::int32 PLUGIN_API IPlugVST3::getBusCount(Vst::MediaType type, Vst::BusDirection dir) noexcept {
  if (type != Vst::kAudio || (dir != Vst::kInput && dir != Vst::kOutput)) return 0;
  return mPlugin->MaxNChannels(RouteOf(dir)) > 0 ? 1 : 0;
}

Steinberg::int32 IPlugVST3::BusChannels(Vst::BusDirection dir) const noexcept {
  return mBusChannels[RouteOf(dir)].load(std::memory_order_relaxed);
}

Steinberg::tresult PLUGIN_API IPlugVST3::getBusInfo(Vst::MediaType type, Vst::BusDirection dir, int32 index,
                                                    Vst::BusInfo& bus) noexcept {
  if (index < 0 || index >= getBusCount(type, dir)) return kInvalidArgument;
  bus.mediaType = type;
  bus.direction = dir;
  bus.channelCount = BusChannels(dir);
  CopyText(bus.name, dir == Vst::kInput ? "Input" : "Output");
  bus.busType = Vst::kMain;
  bus.flags = Vst::BusInfo::kDefaultActive;
  return kResultOk;
}

Steinberg::tresult PLUGIN_API IPlugVST3::getRoutingInfo(Vst::RoutingInfo&, Vst::RoutingInfo&) noexcept {
  return Steinberg::kNotImplemented;
}

Steinberg::tresult PLUGIN_API IPlugVST3::activateBus(Vst::MediaType type, Vst::BusDirection dir, int32 index,
                                                     Steinberg::TBool) noexcept {
  return index >= 0 && index < getBusCount(type, dir) ? kResultOk : kInvalidArgument;
}

Steinberg::tresult PLUGIN_API IPlugVST3::setActive(Steinberg::TBool state) noexcept {
  if (!state || IsPrepared()) return kResultOk;
  return PrepareProcessing() ? kResultOk : kResultFalse;
}

Steinberg::tresult PLUGIN_API IPlugVST3::setState(IBStream* state) noexcept {
  return Shield<tresult>(kInternalError, [&] { return ReadState(state); });
}

Steinberg::tresult PLUGIN_API IPlugVST3::getState(IBStream* state) noexcept {
  return Shield<tresult>(kInternalError, [&] { return WriteState(state); });
}

Steinberg::tresult PLUGIN_API IPlugVST3::setComponentState(IBStream* state) noexcept { return setState(state); }

Steinberg::tresult IPlugVST3::ReadState(IBStream* stream) {
  if (!stream) return kInvalidArgument;
  const std::size_t size = StateSize(mPlugin->NParams());
  std::vector<std::uint8_t> bytes(size);
  std::size_t got = 0;
  while (got < size) {
    int32 n = 0;
    const auto want = static_cast<int32>(size - got);
    if (stream->read(bytes.data() + got, want, &n) != kResultOk || n <= 0 || n > want) break;
    got += static_cast<std::size_t>(n);
  }
  const std::optional<PluginState> state = DecodeState(std::span(bytes.data(), got), mPlugin->NParams());
  if (!state) return kResultFalse;
  mBypass.Set(state->bypass ? 1.0 : 0.0);
  mPlugin->RestoreParamValues(state->values);  // stores every value before any notification
  return kResultOk;
}

Steinberg::tresult IPlugVST3::WriteState(IBStream* stream) {
  if (!stream) return kInvalidArgument;
  std::vector<double> values(static_cast<std::size_t>(mPlugin->NParams()));
  for (int i = 0; i < mPlugin->NParams(); ++i) values[static_cast<std::size_t>(i)] = mPlugin->GetParam(i)->Value();
  std::vector<std::uint8_t> bytes = EncodeState(values, mBypass.Bool());
  std::size_t put = 0;
  while (put < bytes.size()) {
    int32 n = 0;
    const auto want = static_cast<int32>(bytes.size() - put);
    if (stream->write(bytes.data() + put, want, &n) != kResultOk || n <= 0 || n > want) return kResultFalse;
    put += static_cast<std::size_t>(n);
  }
  return kResultOk;
}

// --- IHostConnection ---

void IPlugVST3::BeginEdit(int paramIdx) {
  if (mComponentHandler) mComponentHandler->beginEdit(static_cast<ParamID>(paramIdx));
}

void IPlugVST3::PerformEdit(int paramIdx, double normalizedValue) {
  if (mComponentHandler) mComponentHandler->performEdit(static_cast<ParamID>(paramIdx), normalizedValue);
}

void IPlugVST3::EndEdit(int paramIdx) {
  if (mComponentHandler) mComponentHandler->endEdit(static_cast<ParamID>(paramIdx));
}

void IPlugVST3::LatencyChanged(int) {
  if (mComponentHandler) mComponentHandler->restartComponent(Vst::kLatencyChanged);
}

Steinberg::tresult PLUGIN_API IPlugVST3::setComponentHandler(Vst::IComponentHandler* handler) noexcept {
  if (handler == mComponentHandler) return kResultOk;
  if (handler) handler->addRef();
  if (mComponentHandler) mComponentHandler->release();
  mComponentHandler = handler;
  return kResultOk;
}

// --- Bus arrangements ---

Steinberg::tresult PLUGIN_API IPlugVST3::setBusArrangements(Vst::SpeakerArrangement* inputs, int32 numIns,
                                                            Vst::SpeakerArrangement* outputs,
                                                            int32 numOuts) noexcept {
  if (numIns != getBusCount(Vst::kAudio, Vst::kInput) || numOuts != getBusCount(Vst::kAudio, Vst::kOutput))
    return kResultFalse;
  if ((numIns > 0 && !inputs) || (numOuts > 0 && !outputs)) return kInvalidArgument;
  const int32 in = numIns > 0 ? ChannelsOfArrangement(inputs[0]) : 0;
  const int32 out = numOuts > 0 ? ChannelsOfArrangement(outputs[0]) : 0;
  for (const ChannelIO& layout : mPlugin->ChannelLayouts()) {
    if (in < 0 || out < 0 || layout.nInputs != in || layout.nOutputs != out) continue;
    mBusChannels[kInput].store(in, std::memory_order_relaxed);
    mBusChannels[kOutput].store(out, std::memory_order_relaxed);
    return kResultTrue;
  }
  return kResultFalse;  // the current arrangement stays
}

Steinberg::tresult PLUGIN_API IPlugVST3::getBusArrangement(Vst::BusDirection dir, int32 index,
                                                           Vst::SpeakerArrangement& arr) noexcept {
  if (index < 0 || index >= getBusCount(Vst::kAudio, dir)) return kInvalidArgument;
  arr = ArrangementOfChannels(BusChannels(dir));
  return kResultOk;
}

}  // namespace iplug
