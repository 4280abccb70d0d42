#pragma once
// The audio driver objects on RtAudio 5.2: its PulseAudio API for kDriverSystemSound on Linux
// (JACK has a backend of its own: JackAudioBackend.h); its DirectSound and WASAPI APIs for
// kDriverSystemSound and kDriverLowLatency on Windows. Every library call is guarded; errors,
// thrown or reported, are printed to the standard error stream as "\nerrorCallback: <text>\n\n".
//
// An error that RtAudio reports on a thread of its own while the stream is open, and before
// its abort or close begins, ends the stream: RtAudio has aborted the stream itself for every
// type but a warning, and a warning there means the stream's input or output failed
// (PulseAudio reports a lost server as a warning on every cycle and leaves the stream
// running). Debug warnings end nothing; errors of the calls made here are their results.
// RtAudio's error callback carries no user data: the backend whose stream is open receives
// them, one stream at a time per process; a backend gives that up when its abort or close
// begins, so that one whose library never returns from them leaves the next one its reports.
// User-interface thread.
#include <memory>

#include "AudioBackend.h"

// The RtAudio APIs the program uses.
enum ERtAudioApi { kRtAudioPulse, kRtAudioDirectSound, kRtAudioWasapi };

// Null when RtAudio was built without the API or when the library fails.
std::unique_ptr<IAudioBackend> MakeRtAudioBackend(ERtAudioApi api);
