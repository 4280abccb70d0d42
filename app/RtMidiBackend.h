#pragma once
// The two MIDI objects on RtMidi 5.0 ("RtMidi Input Client" with a queue of 100 messages,
// "RtMidi Output Client"), on the first of the given MIDI systems that works. Every
// library call is guarded; failures go to the standard error stream. User-interface thread.
#include <memory>
#include <vector>

#include "MidiBackend.h"

// The MIDI systems RtMidi can use, tried in the given order until one works.
enum EMidiSystem { kMidiAlsa, kMidiJack, kMidiWindows };

// The platform's: the ALSA sequencer, else JACK, on Linux; the Windows multimedia API on
// Windows.
#ifdef _WIN32
inline const std::vector<EMidiSystem> kPlatformMidiSystems = {kMidiWindows};
#else
inline const std::vector<EMidiSystem> kPlatformMidiSystems = {kMidiAlsa, kMidiJack};
#endif

// Null when no system of the list works.
std::unique_ptr<IMidiInput> MakeRtMidiInput(const std::vector<EMidiSystem>& systems);
std::unique_ptr<IMidiOutput> MakeRtMidiOutput(const std::vector<EMidiSystem>& systems);
