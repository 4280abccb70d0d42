#pragma once
// Keeps JACK clients of a server that has ended from being touched. Once a JACK server ends,
// libjack deletes every client this process still holds of it as soon as the process opens
// another client; closing or using such a client afterwards crashes. The watch is one
// client of our own that hears of the server's end. Objects that hold JACK clients (the
// audio stream's, RtMidi's) keep a JackLifetime, and leave their clients alone, unreleased,
// once it has ended.
// Threads: user-interface thread; libjack reports the end on a thread of its own.
#include <jack/types.h>

// A client of the running server under the name (JACK may add a number to make it unique),
// never starting a server; null when none runs. JACK's own lines about a missing server are
// not printed: no server running is the usual case.
jack_client_t* OpenJackClient(const char* name);

// Opens the watch on the running server when none listens; nothing when no server runs.
void WatchJackServer();

// Keeps an object that holds clients of an ended server for the rest of the process, never
// released (and still reachable: a deliberate keep, not a leak).
void KeepUnreleased(const void* object);

class JackLifetime {
 public:
  // Starts now (and starts the watch).
  JackLifetime();
  // Whether a watched server has ended since the start. Checks the watch first, so that a
  // client opened after an end (which deletes the old clients) is counted against them.
  bool Ended();

 private:
  unsigned int mEndsAtStart;
};
