#pragma once
// Makes the audio driver object and the two MIDI objects of the standalone host: RtAudio
// and RtMidi in the program, fakes in tests. User-interface thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "AudioBackend.h"
#include "MidiBackend.h"

class IDeviceBackends {
 public:
  virtual ~IDeviceBackends() = default;
  // A driver object for a DriverType; null for other values or when the library fails.
  virtual std::unique_ptr<IAudioBackend> MakeAudio(std::uint32_t driverType) = 0;
  // Null when the library fails (its message goes to the standard error stream).
  virtual std::unique_ptr<IMidiInput> MakeMidiInput() = 0;
  virtual std::unique_ptr<IMidiOutput> MakeMidiOutput() = 0;
};

// The MIDI systems RtMidi can use, tried in the given order until one works.
enum EMidiSystem { kMidiAlsa, kMidiJack };

// RtAudio for driver 0 (PulseAudio), libjack for driver 1 (JACK), and RtMidi (by default the ALSA sequencer,
// else JACK).
std::unique_ptr<IDeviceBackends> MakeRtDeviceBackends(std::vector<EMidiSystem> midiSystems = {kMidiAlsa, kMidiJack});
