#pragma once
// The audio driver object on JACK, for kDriverLowLatency. The devices are the server's
// clients with audio ports, in the order of their first port; JACK has no default devices,
// so the first one stands for both (as under RtAudio). Every device offers the server's rate
// only.
//
// The stream is one JACK client that calls the stream callback inside its own process
// callback: what comes in during a cycle is processed and goes out in that same cycle, so
// the stream adds no period of its own, only the callback's latency (the request's), which
// its ports report to the server as latency ranges. The client and its ports keep the names
// they had under RtAudio's JACK API ("RtApiJack", "outport N", "inport N"), which patchbays
// may hold. The ports are the client's own: the outports are connected to the output
// device's first ports (it must have enough), the inports to the input device's first ports
// to capture from as far as it has them; the rest, all of them on a server without capture
// ports, stay unconnected for the user to wire. When the server ends, the stream reports its
// end and its client is never touched again.
//
// User-interface thread; the process callback runs on JACK's process thread, the end report
// on libjack's thread.
#include <memory>

#include "AudioBackend.h"

std::unique_ptr<IAudioBackend> MakeJackAudioBackend();
