#pragma once
// The standalone program's device choices: audio driver and devices, sample rate, buffer
// size, channel numbers, MIDI ports and channels. A plain copyable record; user-interface
// thread. Names are UTF-8 and compare byte for byte (letter case matters).
#include <cstdint>
#include <string>

#include "DriverType.h"

struct DeviceSettings {
  std::string mAudioInputDevice = "Default Device";   // display name of the audio input device
  std::string mAudioOutputDevice = "Default Device";  // display name of the audio output device
  std::string mMidiInputDevice = "off";                // MIDI input port name, "off" for none
  std::string mMidiOutputDevice = "off";               // MIDI output port name, "off" for none
  // A DriverType; any other value is kept as it was read, and no driver is made for it.
  std::uint32_t mDriverType = kDriverSystemSound;
  std::uint32_t mSampleRate = 44100;      // Hz
  std::uint32_t mBufferSize = 512;        // frames
  std::uint32_t mMidiInputChannel = 0;    // 0 = all, 1 to 16
  std::uint32_t mMidiOutputChannel = 0;   // 0 = all, 1 to 16
  std::uint32_t mInputLeftChannel = 1;    // 1-based device channels
  std::uint32_t mInputRightChannel = 2;
  std::uint32_t mOutputLeftChannel = 1;
  std::uint32_t mOutputRightChannel = 2;

  // All 13 fields equal.
  bool operator==(const DeviceSettings&) const = default;
};
