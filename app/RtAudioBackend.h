#pragma once
// The audio driver object on RtAudio 5.2: PulseAudio for driver 0, JACK for driver 1.
// Every library call is guarded; errors, thrown or reported, are printed to the standard
// error stream as "\nerrorCallback: <text>\n\n". User-interface thread.
#include <cstdint>
#include <memory>

#include "AudioBackend.h"

// Null for another driver type, when RtAudio was built without that API, or when the
// library fails.
std::unique_ptr<IAudioBackend> MakeRtAudioBackend(std::uint32_t driverType);
