#pragma once
// The two MIDI objects on RtMidi 5.0 ("RtMidi Input Client" with a queue of 100 messages,
// "RtMidi Output Client"), on the first of the given MIDI systems that works. Every
// library call is guarded; failures go to the standard error stream. User-interface thread.
#include <memory>
#include <vector>

#include "MidiBackend.h"

// The MIDI systems RtMidi can use, tried in the given order until one works.
enum EMidiSystem { kMidiAlsa, kMidiJack };

// Null when no system of the list works.
std::unique_ptr<IMidiInput> MakeRtMidiInput(const std::vector<EMidiSystem>& systems);
std::unique_ptr<IMidiOutput> MakeRtMidiOutput(const std::vector<EMidiSystem>& systems);
