// IPlugVST3 as the audio processor: set-up, resets, host parameter changes, 32- and 64-bit
// blocks and the bypass.
#include <algorithm>

#include "HostShield.h"
#include "IPlugVST3.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

namespace iplug {

namespace Vst = Steinberg::Vst;
using Steinberg::kResultFalse;
using Steinberg::kResultOk;

namespace {

// Leading channels of a bus that carry arrays, at most `most`.
int UsableChannels(const Vst::AudioBusBuffers& bus, bool is64, int most) {
  const int n = std::clamp(static_cast<int>(bus.numChannels), 0, most);
  int usable = 0;
  if (is64) {
    while (bus.channelBuffers64 && usable < n && bus.channelBuffers64[usable]) ++usable;
  } else {
    while (bus.channelBuffers32 && usable < n && bus.channelBuffers32[usable]) ++usable;
  }
  return usable;
}

// Silence on the bus's channels from firstChannel on.
void Silence(Vst::AudioBusBuffers& bus, bool is64, int nFrames, int firstChannel) {
  for (int c = firstChannel; c < bus.numChannels; ++c) {
    if (is64 && bus.channelBuffers64 && bus.channelBuffers64[c]) std::fill_n(bus.channelBuffers64[c], nFrames, 0.0);
    if (!is64 && bus.channelBuffers32 && bus.channelBuffers32[c]) std::fill_n(bus.channelBuffers32[c], nFrames, 0.0f);
  }
}

}  // namespace

Steinberg::tresult PLUGIN_API IPlugVST3::canProcessSampleSize(int32 symbolicSampleSize) noexcept {
  return symbolicSampleSize == Vst::kSample32 || symbolicSampleSize == Vst::kSample64 ? kResultOk : kResultFalse;
}

Steinberg::uint32 PLUGIN_API IPlugVST3::getLatencySamples() noexcept {
  return static_cast<uint32>(mPlugin->GetLatency());
}

Steinberg::uint32 PLUGIN_API IPlugVST3::getTailSamples() noexcept { return Vst::kNoTail; }

Steinberg::tresult PLUGIN_API IPlugVST3::setupProcessing(Vst::ProcessSetup& setup) noexcept {
  if (canProcessSampleSize(setup.symbolicSampleSize) != kResultOk) return kResultFalse;
  if (!mPlugin->SetSampleRate(setup.sampleRate) || !mPlugin->SetBlockSize(setup.maxSamplesPerBlock))
    return Steinberg::kInvalidArgument;
  return PrepareProcessing() ? kResultOk : kResultFalse;
}

Steinberg::tresult PLUGIN_API IPlugVST3::setProcessing(Steinberg::TBool state) noexcept {
  if (state) return IsPrepared() ? kResultOk : kResultFalse;
  if (!mPlugin->Reset()) return kResultFalse;
  mBypassPath.Reset(mBypass.Bool());
  return kResultOk;
}

bool IPlugVST3::PrepareProcessing() noexcept {
  mChunkFrames = 0;
  if (!mPlugin->Reset()) return false;
  return Shield(false, [this] {
    const int frames = mPlugin->GetBlockSize();
    const int channels = std::max(mPlugin->MaxNChannels(kInput), mPlugin->MaxNChannels(kOutput));
    mBypassPath.Prepare(channels, frames, mPlugin->GetLatency(), mPlugin->GetSampleRate(), mBypass.Bool());
    mChunkFrames = frames;
    return true;
  });
}

Steinberg::tresult PLUGIN_API IPlugVST3::process(Vst::ProcessData& data) noexcept {
  ApplyParameterChanges(data.inputParameterChanges);
  ProcessAudio(data);
  return kResultOk;
}

void IPlugVST3::ApplyParameterChanges(Vst::IParameterChanges* changes) noexcept {
  if (!changes) return;
  const int32 count = changes->getParameterCount();
  for (int32 i = 0; i < count; ++i) {
    Vst::IParamValueQueue* queue = changes->getParameterData(i);
    if (!queue) continue;
    const int32 points = queue->getPointCount();
    int32 offset = 0;
    ParamValue value = 0.0;
    if (points <= 0 || queue->getPoint(points - 1, offset, value) != kResultOk) continue;
    const ParamID id = queue->getParameterId();
    if (id == kBypassParamId)
      mBypass.SetNormalized(value);
    else if (id < static_cast<ParamID>(mPlugin->NParams()))
      mPlugin->SetParameterValueFromHost(static_cast<int>(id), value);
  }
}

void IPlugVST3::ProcessAudio(Vst::ProcessData& data) noexcept {
  const int nFrames = data.numSamples;
  if (nFrames <= 0 || data.numOutputs <= 0 || !data.outputs) return;  // a parameter flush
  const bool is64 = data.symbolicSampleSize == Vst::kSample64;
  Vst::AudioBusBuffers& outBus = data.outputs[0];
  if (!IsPrepared()) {
    Silence(outBus, is64, nFrames, 0);
    return;
  }
  const Vst::AudioBusBuffers* inBus = data.numInputs > 0 && data.inputs ? &data.inputs[0] : nullptr;
  const int nIn = inBus ? UsableChannels(*inBus, is64, static_cast<int>(mHost64.inputs.size())) : 0;
  const int nOut = UsableChannels(outBus, is64, static_cast<int>(mHost64.outputs.size()));
  const bool bypassed = mBypass.Bool();
  if (is64)
    ProcessPieces(mHost64, nIn > 0 ? inBus->channelBuffers64 : nullptr, nIn, outBus.channelBuffers64, nOut, nFrames,
                  bypassed);
  else
    ProcessPieces(mHost32, nIn > 0 ? inBus->channelBuffers32 : nullptr, nIn, outBus.channelBuffers32, nOut, nFrames,
                  bypassed);
  Silence(outBus, is64, nFrames, nOut);  // channels beyond the plug-in's
  outBus.silenceFlags = 0;
}

template <class T>
void IPlugVST3::ProcessPieces(ChannelPointers<T>& pointers, T* const* inputs, int nIn, T* const* outputs, int nOut,
                              int nFrames, bool bypassed) noexcept {
  for (int offset = 0; offset < nFrames; offset += mChunkFrames) {
    const int n = std::min(nFrames - offset, mChunkFrames);
    for (int c = 0; c < nIn; ++c) pointers.inputs[static_cast<std::size_t>(c)] = inputs[c] + offset;
    for (int c = 0; c < nOut; ++c) pointers.outputs[static_cast<std::size_t>(c)] = outputs[c] + offset;
    mBypassPath.Delay(pointers.inputs.data(), nIn, n);  // before processing: the host may process in place
    mPlugin->ProcessBuffers(pointers.inputs.data(), nIn, pointers.outputs.data(), nOut, n);
    mBypassPath.Mix(pointers.outputs.data(), nOut, n, bypassed);
  }
}

}  // namespace iplug
