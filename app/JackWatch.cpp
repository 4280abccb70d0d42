#include "JackWatch.h"

#include <jack/jack.h>

#include <atomic>
#include <vector>

namespace {

std::atomic<unsigned int> gServerEnds{0};
std::atomic<bool> gWatching{false};

// libjack's thread: the watched server has gone. Its client now belongs to libjack.
void OnServerEnd(void* /*arg*/) noexcept {
  gServerEnds.fetch_add(1);
  gWatching.store(false);
}

void Silent(const char* /*message*/) {}

}  // namespace

jack_client_t* OpenJackClient(const char* name) {
  void (*const printError)(const char*) = jack_error_callback;
  jack_set_error_function(&Silent);
  jack_client_t* client = jack_client_open(name, JackNoStartServer, nullptr);
  jack_set_error_function(printError);
  return client;
}

void WatchJackServer() {
  if (gWatching.load()) return;
  jack_client_t* watch = OpenJackClient("orvel-watch");
  if (!watch) return;
  jack_on_shutdown(watch, &OnServerEnd, nullptr);
  gWatching.store(true);
}

void KeepUnreleased(const void* object) {
  static auto* const kept = new std::vector<const void*>;
  kept->push_back(object);
}

JackLifetime::JackLifetime() {
  WatchJackServer();
  mEndsAtStart = gServerEnds.load();
}

bool JackLifetime::Ended() {
  WatchJackServer();
  return gServerEnds.load() != mEndsAtStart;
}
