#include "IPlugProcessor.h"

#include <algorithm>
#include <cmath>

namespace iplug {

IPlugProcessor::IPlugProcessor(const Config& config)
    : mLayouts(ParseChannelIO(config.channelIOStr)),
      mMaxInputs(iplug::MaxNChannels(mLayouts, kInput)),
      mMaxOutputs(iplug::MaxNChannels(mLayouts, kOutput)),
      mLatency(std::max(0, config.latency)),
      mPointers64{std::vector<const double*>(static_cast<std::size_t>(mMaxInputs)),
                  std::vector<double*>(static_cast<std::size_t>(mMaxOutputs))},
      mPointers32{std::vector<const float*>(static_cast<std::size_t>(mMaxInputs)),
                  std::vector<float*>(static_cast<std::size_t>(mMaxOutputs))} {}

void IPlugProcessor::SetLatency(int samples) {
  samples = std::max(0, samples);
  if (mLatency.exchange(samples, std::memory_order_relaxed) != samples) OnLatencyChanged(samples);
}

void IPlugProcessor::OnLatencyChanged(int) {}

bool IPlugProcessor::SetSampleRate(double sampleRate) noexcept {
  if (!std::isfinite(sampleRate) || sampleRate <= 0.0) return false;
  mSampleRate.store(sampleRate, std::memory_order_relaxed);
  return true;
}

bool IPlugProcessor::SetBlockSize(int frames) noexcept {
  if (frames <= 0) return false;
  mBlockSize.store(frames, std::memory_order_relaxed);
  return true;
}

bool IPlugProcessor::Reset() noexcept {
  mReady.store(false, std::memory_order_release);
  try {
    OnReset();
  } catch (...) {
    return false;
  }
  mReady.store(true, std::memory_order_release);
  return true;
}

void IPlugProcessor::ProcessBuffers(const sample* const* inputs, int nInputs, sample* const* outputs, int nOutputs,
                                    int nFrames) noexcept {
  ProcessBuffersOf(mPointers64, inputs, nInputs, outputs, nOutputs, nFrames);
}

void IPlugProcessor::ProcessBuffers(const float* const* inputs, int nInputs, float* const* outputs, int nOutputs,
                                    int nFrames) noexcept {
  ProcessBuffersOf(mPointers32, inputs, nInputs, outputs, nOutputs, nFrames);
}

template <class T>
void IPlugProcessor::ProcessBuffersOf(ChannelPointers<T>& pointers, const T* const* inputs, int nInputs,
                                      T* const* outputs, int nOutputs, int nFrames) noexcept {
  const int nIn = inputs ? std::clamp(nInputs, 0, mMaxInputs) : 0;
  const int nOut = outputs ? std::clamp(nOutputs, 0, mMaxOutputs) : 0;
  if (nFrames <= 0) return;
  if (!IsReset()) {
    for (int i = 0; i < nOut; ++i) std::fill_n(outputs[i], nFrames, T{0});
    return;
  }
  for (int i = 0; i < mMaxInputs; ++i) pointers.inputs[static_cast<std::size_t>(i)] = i < nIn ? inputs[i] : nullptr;
  for (int i = 0; i < mMaxOutputs; ++i) pointers.outputs[static_cast<std::size_t>(i)] = i < nOut ? outputs[i] : nullptr;
  mConnected[kInput].store(nIn, std::memory_order_relaxed);
  mConnected[kOutput].store(nOut, std::memory_order_relaxed);
  ProcessBlock(pointers.inputs.data(), pointers.outputs.data(), nFrames);
}

}  // namespace iplug
