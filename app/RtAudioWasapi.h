#pragma once
// RtAudio 5.2 on its WASAPI API, made safe for errors on the stream's own thread. When that
// thread fails (a device that cannot be initialised, a lost device), RtAudio stops the stream
// from the thread itself before it reports the error, and its stop waits for the thread to
// end: the thread would wait for itself for ever, and the error would never be reported.
// Here a stop on the stream's thread only tells the thread to leave its loop; the report then
// reaches the error callback, and the thread ends by itself. Closing the stream waits for a
// thread that is leaving so. Windows only. User-interface thread.
#include <rtaudio/RtAudio.h>

#include <memory>

// Throws RtAudioError as RtAudio's constructor does.
std::unique_ptr<RtAudio> MakeWasapiRtAudio();
