#pragma once
// The audio side of a plug-in and its calling contract.
//
// The deliverable (the host side) sets the sample rate and block size, calls Reset, then
// ProcessBuffers for every block. Reset runs OnReset while no block is processed; until a
// Reset has succeeded, ProcessBuffers outputs silence without calling ProcessBlock.
// ProcessBlock then runs on the audio thread with one pointer per declared channel of each
// side: the first NChannelsConnected(side) are the host's arrays, the rest are null and
// must not be touched. Samples reach the plug-in in the host's width, 64-bit floats or
// (VST3 hosts that ask for them) 32-bit floats, unconverted; rates in Hz, sizes and latency
// in frames.
#include <atomic>
#include <vector>

#include "ChannelIO.h"
#include "Config.h"
#include "IPlugMidi.h"

namespace iplug {

using sample = double;

// The channel pointers of one block, of one sample width.
template <class T>
struct ChannelPointers {
  std::vector<const T*> inputs;
  std::vector<T*> outputs;
};

class IPlugProcessor {
 public:
  explicit IPlugProcessor(const Config& config);
  virtual ~IPlugProcessor() = default;
  IPlugProcessor(const IPlugProcessor&) = delete;
  IPlugProcessor& operator=(const IPlugProcessor&) = delete;

  // --- For the plug-in (OnReset and ProcessBlock) ---
  double GetSampleRate() const noexcept { return mSampleRate.load(std::memory_order_relaxed); }
  int GetBlockSize() const noexcept { return mBlockSize.load(std::memory_order_relaxed); }
  // Channels of the current block that hold the host's audio.
  int NChannelsConnected(ERoute dir) const noexcept { return mConnected[dir].load(std::memory_order_relaxed); }
  // Declared channels of one side (the most of any layout).
  int MaxNChannels(ERoute dir) const noexcept { return dir == kInput ? mMaxInputs : mMaxOutputs; }
  const std::vector<ChannelIO>& ChannelLayouts() const { return mLayouts; }
  int GetLatency() const noexcept { return mLatency.load(std::memory_order_relaxed); }
  // Sets the reported latency (negative counts as 0); the host hears of it only when it changed.
  void SetLatency(int samples);

  // Called by Reset while no block is processed; may allocate and may throw.
  virtual void OnReset() {}
  // One host block of nFrames (at least 1) frames, audio thread, in 64-bit or in 32-bit samples.
  virtual void ProcessBlock(const sample* const* inputs, sample* const* outputs, int nFrames) noexcept = 0;
  virtual void ProcessBlock(const float* const* inputs, float* const* outputs, int nFrames) noexcept = 0;
  // Incoming MIDI, on the audio thread before the block it belongs to. Ignored by default.
  virtual void ProcessMidiMsg(const IMidiMsg& /*msg*/) noexcept {}
  virtual void ProcessSysEx(const SysExData& /*sysEx*/) noexcept {}
  // The host switched the processor on or off (user-interface thread). Ignored by default.
  virtual void OnActivate(bool /*active*/) {}

  // --- For the host side ---
  // Ignored (false) unless finite and above 0.
  bool SetSampleRate(double sampleRate) noexcept;
  // Ignored (false) unless above 0.
  bool SetBlockSize(int frames) noexcept;
  // Runs OnReset. False when it failed: processing stays silent until a Reset succeeds.
  bool Reset() noexcept;
  bool IsReset() const noexcept { return mReady.load(std::memory_order_acquire); }
  // One block: nInputs/nOutputs host arrays (clamped to the declared channels; a null list
  // counts as none), handed to the ProcessBlock of their width. Writes silence to the
  // outputs before a successful Reset.
  void ProcessBuffers(const sample* const* inputs, int nInputs, sample* const* outputs, int nOutputs,
                      int nFrames) noexcept;
  void ProcessBuffers(const float* const* inputs, int nInputs, float* const* outputs, int nOutputs,
                      int nFrames) noexcept;

 protected:
  // Tells the host about a changed latency; SetLatency calls it.
  virtual void OnLatencyChanged(int samples);

 private:
  std::vector<ChannelIO> mLayouts;
  int mMaxInputs = 0, mMaxOutputs = 0;
  std::atomic<double> mSampleRate{48000.0};
  std::atomic<int> mBlockSize{512};
  std::atomic<int> mLatency{0};
  std::atomic<int> mConnected[2] = {0, 0};
  std::atomic<bool> mReady{false};
  template <class T>
  void ProcessBuffersOf(ChannelPointers<T>& pointers, const T* const* inputs, int nInputs, T* const* outputs,
                        int nOutputs, int nFrames) noexcept;

  // Pointer lists handed to ProcessBlock, sized at construction.
  ChannelPointers<double> mPointers64;
  ChannelPointers<float> mPointers32;
};

}  // namespace iplug
