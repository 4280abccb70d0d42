#include "JackWatch.h"

#include <jack/jack.h>
#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <string_view>

namespace {

std::atomic<unsigned int> gServerEnds{0};
std::atomic<bool> gWatching{false};
std::atomic<bool> gQuiet{false};  // while our own client opens

// What libjack writes when an open finds clients of an ended server and deletes them.
constexpr std::string_view kOldClientsDeleted = "Jack server was closed but clients are still allocated";

void CountServerEnd() noexcept {
  gServerEnds.fetch_add(1);
  gWatching.store(false);
}

// libjack's thread: the watched server has gone. Its client now belongs to libjack.
void OnServerEnd(void* /*arg*/) {
  const JackCallbackScope scope;
  CountServerEnd();
}

// libjack's error lines, from any thread: printed as libjack prints them, but for those of
// our own opens.
void OnJackError(const char* message) {
  if (!message) return;
  const JackCallbackScope scope;
  if (std::string_view(message).starts_with(kOldClientsDeleted)) CountServerEnd();
  if (gQuiet.load()) return;
  std::fputs(message, stderr);
  std::fputc('\n', stderr);
}

}  // namespace

jack_client_t* OpenJackClient(const char* name) {
  jack_set_error_function(&OnJackError);
  gQuiet.store(true);
  jack_client_t* client = jack_client_open(name, JackNoStartServer, nullptr);
  gQuiet.store(false);
  return client;
}

void WatchJackServer() {
  if (gWatching.load()) return;
  jack_client_t* watch = OpenJackClient("orvel-watch");
  if (!watch) return;
  jack_on_shutdown(watch, &OnServerEnd, nullptr);
  gWatching.store(true);
}

JackCallbackScope::JackCallbackScope() noexcept { pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &mCancelState); }

JackCallbackScope::~JackCallbackScope() noexcept(false) {
  int ignored = 0;
  pthread_setcancelstate(mCancelState, &ignored);
}

JackLifetime::JackLifetime() {
  WatchJackServer();
  mEndsAtStart = gServerEnds.load();
}

bool JackLifetime::Ended() {
  WatchJackServer();
  return gServerEnds.load() != mEndsAtStart;
}
