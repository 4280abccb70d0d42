#pragma once
// The device libraries of the program: on Linux RtAudio's PulseAudio for kDriverSystemSound,
// libjack for kDriverLowLatency (JACK); on Windows RtAudio's DirectSound and WASAPI; and
// RtMidi. User-interface thread.
#include <memory>
#include <vector>

#include "DeviceBackends.h"
#include "RtMidiBackend.h"

// RtMidi on the first of the MIDI systems that works (by default the platform's).
std::unique_ptr<IDeviceBackends> MakeRtDeviceBackends(std::vector<EMidiSystem> midiSystems = kPlatformMidiSystems);
