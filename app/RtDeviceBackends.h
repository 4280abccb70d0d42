#pragma once
// The device libraries of the program on Linux: RtAudio's PulseAudio for kDriverSystemSound,
// libjack for kDriverLowLatency (JACK), and RtMidi. User-interface thread.
#include <memory>
#include <vector>

#include "DeviceBackends.h"
#include "RtMidiBackend.h"

// RtMidi on the first of the MIDI systems that works (by default the ALSA sequencer, else JACK).
std::unique_ptr<IDeviceBackends> MakeRtDeviceBackends(std::vector<EMidiSystem> midiSystems = {kMidiAlsa, kMidiJack});
