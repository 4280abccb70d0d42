/*
 * Maps a driver number to the audio library that serves it on the build's platform, and hands out
 * MIDI objects from RtMidi on the system list kept at construction. Each Make call builds a new
 * object, and a null result means the driver number is unknown or the library could not open.
 */
#include "RtDeviceBackends.h"

#include "DriverType.h"
#include "RtAudioBackend.h"
#ifndef _WIN32
#include "JackAudioBackend.h"
#endif

namespace {

class RtDeviceBackends final : public IDeviceBackends {
 public:
  explicit RtDeviceBackends(std::vector<EMidiSystem> midiSystems) : mMidiSystems(std::move(midiSystems)) {}

  std::unique_ptr<IAudioBackend> MakeAudio(std::uint32_t driverType) override {
    switch (driverType) {
#ifdef _WIN32
      case kDriverSystemSound:
        return MakeRtAudioBackend(kRtAudioDirectSound);
      case kDriverLowLatency:
        return MakeRtAudioBackend(kRtAudioWasapi);
#else
      case kDriverSystemSound:
        return MakeRtAudioBackend(kRtAudioPulse);
      case kDriverLowLatency:
        return MakeJackAudioBackend();
#endif
      // Any other driver number yields null rather than some fallback backend.
      default:
        return nullptr;
    }
  }
  std::unique_ptr<IMidiInput> MakeMidiInput() override { return MakeRtMidiInput(mMidiSystems); }
  std::unique_ptr<IMidiOutput> MakeMidiOutput() override { return MakeRtMidiOutput(mMidiSystems); }

 private:
  std::vector<EMidiSystem> mMidiSystems;
};

}  // namespace

std::unique_ptr<IDeviceBackends> MakeRtDeviceBackends(std::vector<EMidiSystem> midiSystems) {
  return std::make_unique<RtDeviceBackends>(std::move(midiSystems));
}
