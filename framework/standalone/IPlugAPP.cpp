#include "IPlugAPP.h"

#include <algorithm>
#include <stdexcept>

namespace iplug {

IPlugAPP::IPlugAPP(std::unique_ptr<IPluginBase> plugin) : mPlugin(std::move(plugin)) {
  if (!mPlugin) throw std::invalid_argument("IPlugAPP needs a plug-in");
}

void IPlugAPP::OnParamReset(EParamSource source) {
  for (int i = 0; i < mPlugin->NParams(); ++i) {
    mPlugin->OnParamChange(i, source);
    mPlugin->OnParamChangeUI(i, source);
  }
}

bool IPlugAPP::PrepareProcessing(double sampleRate, int blockFrames) {
  const bool sizeSet = mPlugin->SetBlockSize(blockFrames);
  const bool rateSet = mPlugin->SetSampleRate(sampleRate);
  const bool reset = mPlugin->Reset();
  return sizeSet && rateSet && reset;
}

igraphics::IGraphics* IPlugAPP::OpenWindow(const EditorWindowHost& host) {
  igraphics::IGraphics* editor = mPlugin->OpenWindow(host);
  if (editor && host.timers) mPlugin->StartIdleTimer(*host.timers);
  return editor;
}

void IPlugAPP::CloseWindow() {
  mPlugin->StopIdleTimer();
  mPlugin->CloseWindow();
}

bool IPlugAPP::PushSysEx(std::span<const std::uint8_t> bytes) noexcept {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(SysExData::kMaxBytes)) return false;
  return mSysExQueue.PushWith([bytes](SysExData& slot) {
    slot.mOffset = 0;
    slot.mSize = static_cast<std::int32_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), slot.mData);
  });
}

void IPlugAPP::ProcessFromHost(const sample* const* inputs, sample* const* outputs, int nFrames) noexcept {
  while (mMidiQueue.PopWith([this](const IMidiMsg& msg) { mPlugin->ProcessMidiMsg(msg); })) {
  }
  while (mSysExQueue.PopWith([this](const SysExData& sysEx) { mPlugin->ProcessSysEx(sysEx); })) {
  }
  mPlugin->ProcessBuffers(inputs, NInputChannels(), outputs, NOutputChannels(), nFrames);
}

}  // namespace iplug
