#pragma once
// The framework's standalone face: drives one plug-in the way a host does when the program
// itself is the host. It tells the plug-in its host, sends the parameter reset and the
// activation, prepares processing before every stream, and feeds the plug-in the stream's
// audio one block at a time, delivering first the MIDI that arrived since the previous block.
// Incoming MIDI waits in two lock-free rings: at most kMidiQueueSize short messages and
// kSysExQueueSize SysEx messages; what does not fit is dropped.
//
// Threads: construction, SetHost, OnParamReset, OnActivate and PrepareProcessing run on the
// user-interface thread while no block is processed, OpenWindow and CloseWindow on the
// user-interface thread; PushMidiMsg and PushSysEx on one MIDI thread at a time (the rings'
// only producer); ProcessFromHost on the audio thread (their only consumer). Rates in Hz, block sizes in frames.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "EParamSource.h"
#include "IPlugMidi.h"
#include "IPluginBase.h"
#include "SpscRing.h"

namespace iplug {

class IPlugAPP {
 public:
  static constexpr int kMidiQueueSize = 32;
  static constexpr int kSysExQueueSize = 4;

  // Takes the plug-in (not null) over.
  explicit IPlugAPP(std::unique_ptr<IPluginBase> plugin);
  IPlugAPP(const IPlugAPP&) = delete;
  IPlugAPP& operator=(const IPlugAPP&) = delete;

  IPluginBase& GetPlugin() { return *mPlugin; }
  const IPluginBase& GetPlugin() const { return *mPlugin; }
  // The channels the host hands over per side: the most the plug-in declares.
  int NInputChannels() const { return mPlugin->MaxNChannels(kInput); }
  int NOutputChannels() const { return mPlugin->MaxNChannels(kOutput); }

  void SetHost(std::string_view name, std::uint32_t version) { mPlugin->SetHost(name, version); }
  // For every parameter in index order: OnParamChange, then OnParamChangeUI, with the source.
  void OnParamReset(EParamSource source);
  void OnActivate(bool active) { mPlugin->OnActivate(active); }
  // Block size, sample rate, then the plug-in's reset. False when the values were refused
  // or the reset failed (processing then stays silent).
  bool PrepareProcessing(double sampleRate, int blockFrames);

  // Opens the plug-in's editor in the program's window, and runs the plug-in's idle timer on
  // the window's loop while it is open. The open editor, or null when none could be made;
  // a failure of the layout propagates, leaving no editor open.
  igraphics::IGraphics* OpenWindow(const EditorWindowHost& host);
  // Stops the idle timer and closes the editor (nothing when none is open).
  void CloseWindow();

  // MIDI thread. False when the message was dropped (ring full, or a SysEx message that is
  // empty or longer than SysExData::kMaxBytes).
  bool PushMidiMsg(const IMidiMsg& msg) noexcept { return mMidiQueue.Push(msg); }
  bool PushSysEx(std::span<const std::uint8_t> bytes) noexcept;

  // Audio thread: the waiting MIDI to the plug-in, then one block of nFrames (at most the
  // prepared block size) from one pointer per channel of each side, or null for none.
  void ProcessFromHost(const sample* const* inputs, sample* const* outputs, int nFrames) noexcept;

 private:
  std::unique_ptr<IPluginBase> mPlugin;
  SpscRing<IMidiMsg, kMidiQueueSize> mMidiQueue;
  SpscRing<SysExData, kSysExQueueSize> mSysExQueue;
};

}  // namespace iplug
