#pragma once
// RtAudio 5.2 on its WASAPI API, made safe for errors on the stream's own thread and for a
// system without Media Foundation.
//
// When the stream's thread fails (a device that cannot be initialised, a lost device),
// RtAudio stops the stream from the thread itself before it reports the error, and its stop
// waits for the thread to end: the thread would wait for itself for ever, and the error would
// never be reported. Here a stop on the stream's thread only tells the thread to leave its
// loop; the report then reaches the error callback, and the thread ends by itself. Closing the
// stream waits for a thread that is leaving so.
//
// The stream's thread calls Media Foundation (mfplat.dll, delay-loaded: cmake/Windows.cmake)
// for its resampler; Windows N and KN editions without the Media Feature Pack lack it, and
// the first call would raise an exception on that thread. A start on such a system fails at
// once, reported to the stream's error callback as a system error, and starts no thread.
// Windows only. User-interface thread.
#include <rtaudio/RtAudio.h>

#include <memory>

// Throws RtAudioError as RtAudio's constructor does.
std::unique_ptr<RtAudio> MakeWasapiRtAudio();
