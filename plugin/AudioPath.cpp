// OnReset, ProcessBlock and FillEngineSettings: the host's blocks (64-bit, or 32-bit from VST3
// hosts that ask for them) through the engine's two 32-bit work buffers, chunk by chunk, with
// one parameter snapshot per host block. The conversion into and out of the work buffers is
// the only one on the way.
#include <algorithm>

#include "OrvelNormalizer.h"

namespace {

constexpr int kMinWorkFrames = 8192;

}  // namespace

void OrvelNormalizer::OnReset() {
  const int frames = std::max(GetBlockSize(), kMinWorkFrames);
  mWorkFrames = frames;
  mEngine.Prepare(GetSampleRate(), frames);
  mWorkBuffers.resize(2);
  for (std::vector<float>& buffer : mWorkBuffers) buffer.assign(static_cast<std::size_t>(frames), 0.0f);
  SetLatency(mEngine.LatencySamples());
}

void OrvelNormalizer::ProcessBlock(const iplug::sample* const* inputs, iplug::sample* const* outputs,
                                   int nFrames) noexcept {
  ProcessSamples(inputs, outputs, nFrames);
}

void OrvelNormalizer::ProcessBlock(const float* const* inputs, float* const* outputs, int nFrames) noexcept {
  ProcessSamples(inputs, outputs, nFrames);
}

template <class T>
void OrvelNormalizer::ProcessSamples(const T* const* inputs, T* const* outputs, int nFrames) noexcept {
  const int nIn = NChannelsConnected(iplug::kInput);
  const int nOut = NChannelsConnected(iplug::kOutput);
  if (mWorkBuffers.size() < 2 || mWorkBuffers[0].empty() || nFrames <= 0) {
    for (int i = 0; i < nOut && nFrames > 0; ++i) std::fill_n(outputs[i], nFrames, T{0});
    return;
  }
  if (nOut <= 0) return;

  const int ch = nIn >= 2 && nOut >= 2 ? 2 : 1;
  EngineSettings settings;
  FillEngineSettings(settings);

  float* const work[2] = {mWorkBuffers[0].data(), mWorkBuffers[1].data()};
  const int chunkFrames = static_cast<int>(mWorkBuffers[0].size());
  for (int offset = 0; offset < nFrames; offset += chunkFrames) {
    const int n = std::min(nFrames - offset, chunkFrames);
    for (int c = 0; c < ch; ++c) {
      if (c < nIn) {
        const T* in = inputs[c] + offset;
        for (int k = 0; k < n; ++k) work[c][k] = static_cast<float>(in[k]);
      } else {
        std::fill_n(work[c], n, 0.0f);  // no connected input: silence
      }
    }
    if (ch == 1) std::copy_n(work[0], n, work[1]);

    mEngine.Process(work, ch, n, settings);

    for (int i = 0; i < nOut; ++i) {
      const float* processed = work[std::min(i, ch - 1)];
      T* out = outputs[i] + offset;
      for (int k = 0; k < n; ++k) out[k] = static_cast<T>(processed[k]);
    }
  }
}

void OrvelNormalizer::FillEngineSettings(EngineSettings& s) const noexcept {
  for (const ParamDescription& p : kParamTable) p.field.Fill(s, ParamValue(p.index));
}
