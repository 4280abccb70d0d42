#pragma once
// Makes the audio driver object and the two MIDI objects of the standalone host: the
// platform's device libraries in the program (RtDeviceBackends.h on Linux), fakes in tests.
// User-interface thread.
#include <cstdint>
#include <memory>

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
