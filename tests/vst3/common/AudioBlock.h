#pragma once
// Host audio for the tests: one block as a VST3 host hands it over (a ProcessData with one
// input and one output bus of 32- or 64-bit channels, which it owns, optionally processed
// in place), and a whole signal run through a processor block by block.
#include <algorithm>
#include <vector>

#include "ParameterChanges.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"

namespace vst3test {

class AudioBlock {
 public:
  AudioBlock(bool is64, int channels, int frames, bool inPlace = false)
      : mIs64(is64), mInPlace(inPlace), mFrames(frames),
        mIn32(Channels(channels, frames, 0.0f)), mOut32(Channels(channels, frames, 0.0f)),
        mIn64(Channels(channels, frames, 0.0)), mOut64(Channels(channels, frames, 0.0)),
        mInPtrs32(static_cast<std::size_t>(channels)), mOutPtrs32(static_cast<std::size_t>(channels)),
        mInPtrs64(static_cast<std::size_t>(channels)), mOutPtrs64(static_cast<std::size_t>(channels)) {}

  int Frames() const { return mFrames; }
  int NChannels() const { return static_cast<int>(mIn64.size()); }
  void SetInput(int c, int k, double v) {
    mIn32[Idx(c)][Idx(k)] = static_cast<float>(v);
    mIn64[Idx(c)][Idx(k)] = v;
  }
  // What the plug-in wrote (in place: into the input arrays).
  double Output(int c, int k) const {
    if (mIs64) return (mInPlace ? mIn64 : mOut64)[Idx(c)][Idx(k)];
    return static_cast<double>((mInPlace ? mIn32 : mOut32)[Idx(c)][Idx(k)]);
  }

  // The block for process, its pointers freshly set.
  Steinberg::Vst::ProcessData& Data() {
    for (std::size_t c = 0; c < mIn64.size(); ++c) {
      mInPtrs32[c] = mIn32[c].data();
      mInPtrs64[c] = mIn64[c].data();
      mOutPtrs32[c] = mInPlace ? mIn32[c].data() : mOut32[c].data();
      mOutPtrs64[c] = mInPlace ? mIn64[c].data() : mOut64[c].data();
    }
    mInBus.numChannels = mOutBus.numChannels = NChannels();
    if (mIs64) {
      mInBus.channelBuffers64 = mInPtrs64.data();
      mOutBus.channelBuffers64 = mOutPtrs64.data();
    } else {
      mInBus.channelBuffers32 = mInPtrs32.data();
      mOutBus.channelBuffers32 = mOutPtrs32.data();
    }
    mData.processMode = Steinberg::Vst::kRealtime;
    mData.symbolicSampleSize = mIs64 ? Steinberg::Vst::kSample64 : Steinberg::Vst::kSample32;
    mData.numSamples = mFrames;
    mData.numInputs = mData.numOutputs = 1;
    mData.inputs = &mInBus;
    mData.outputs = &mOutBus;
    mData.inputParameterChanges = &changes;
    return mData;
  }

  ParameterChanges changes;

 private:
  template <class T>
  static std::vector<std::vector<T>> Channels(int channels, int frames, T value) {
    return std::vector<std::vector<T>>(Idx(channels), std::vector<T>(Idx(frames), value));
  }
  static std::size_t Idx(int i) { return static_cast<std::size_t>(i); }

  bool mIs64, mInPlace;
  int mFrames;
  std::vector<std::vector<float>> mIn32, mOut32;
  std::vector<std::vector<double>> mIn64, mOut64;
  std::vector<float*> mInPtrs32, mOutPtrs32;
  std::vector<double*> mInPtrs64, mOutPtrs64;
  Steinberg::Vst::AudioBusBuffers mInBus, mOutBus;
  Steinberg::Vst::ProcessData mData;
};

// Runs a signal (one array per channel, all of one length) through the processor in blocks
// of blockFrames (the last one shorter) and returns what came out.
inline std::vector<std::vector<double>> RunThrough(Steinberg::Vst::IAudioProcessor& processor,
                                                   const std::vector<std::vector<double>>& input, int blockFrames,
                                                   bool is64, bool inPlace = false) {
  const int channels = static_cast<int>(input.size());
  const int frames = static_cast<int>(input[0].size());
  std::vector<std::vector<double>> output(input.size(), std::vector<double>(input[0].size()));
  for (int offset = 0; offset < frames; offset += blockFrames) {
    AudioBlock block(is64, channels, std::min(blockFrames, frames - offset), inPlace);
    for (int c = 0; c < channels; ++c)
      for (int k = 0; k < block.Frames(); ++k) block.SetInput(c, k, input[static_cast<std::size_t>(c)][static_cast<std::size_t>(offset + k)]);
    processor.process(block.Data());
    for (int c = 0; c < channels; ++c)
      for (int k = 0; k < block.Frames(); ++k) output[static_cast<std::size_t>(c)][static_cast<std::size_t>(offset + k)] = block.Output(c, k);
  }
  return output;
}

}  // namespace vst3test
