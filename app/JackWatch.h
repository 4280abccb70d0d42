#pragma once
// Keeps JACK clients of a server that has ended from being touched. Once a JACK server ends,
// libjack deletes every client this process still holds of it as soon as the process opens
// another client; closing or using such a client afterwards crashes. An end is counted when
// the watch (one client of our own) hears of it, and when libjack says it deletes the old
// clients (its error line, which it writes inside the open that does it): the watch alone is
// not told every time, since libjack may delete it first. Objects that hold JACK clients (the
// audio stream's, RtMidi's) start a JackLifetime once their client is open, and leave their
// clients alone, unreleased, once it has ended.
// Threads: user-interface thread; libjack reports the end on threads of its own.
#include <jack/types.h>

#include "KeepUnreleased.h"  // for objects that hold clients of an ended server

// A client of the running server under the name (JACK may add a number to make it unique),
// never starting a server; null when none runs. JACK's own lines about a missing server are
// not printed: no server running is the usual case.
jack_client_t* OpenJackClient(const char* name);

// Opens the watch on the running server when none listens; nothing when no server runs.
void WatchJackServer();

// Held first by each of our callbacks that libjack calls on its threads: libjack cancels
// those threads (asynchronously) when it deletes their clients, and a cancellation must not
// land while our code holds a lock (such as the standard error stream's) or an object. Inside
// the scope the thread cannot be cancelled; a pending cancellation acts when the scope ends,
// unwinding from its destructor back into libjack: hence those callbacks are not noexcept
// (the unwind is the thread's end, which libjack asked for, not an exception of ours).
class JackCallbackScope {
 public:
  JackCallbackScope() noexcept;
  ~JackCallbackScope() noexcept(false);
  JackCallbackScope(const JackCallbackScope&) = delete;
  JackCallbackScope& operator=(const JackCallbackScope&) = delete;

 private:
  int mCancelState = 0;
};

class JackLifetime {
 public:
  // Starts now, for a client opened just before (and starts the watch).
  JackLifetime();
  // Whether a server has ended since the start. Checks the watch first, so that a client
  // opened after an end (which deletes the old clients) is counted against them.
  bool Ended();

 private:
  unsigned int mEndsAtStart;
};
