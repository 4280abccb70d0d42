#include "X11ErrorTrap.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include <X11/Xlib.h>

namespace iplug {

struct X11ErrorTrap::State {
  int errors = 0;  // since the last TakeErrors
  XErrorEvent first{};
  bool lost = false;
};

namespace {

// The trapped connections, and the handlers ours stand in front of. The handlers read the
// list on whatever thread Xlib calls them; it changes on the user-interface thread only.
std::mutex gMutex;
std::vector<std::pair<Display*, X11ErrorTrap::State*>> gTrapped;
std::atomic<XErrorHandler> gPreviousErrorHandler{nullptr};
std::atomic<XIOErrorHandler> gPreviousIOErrorHandler{nullptr};
// Set while a trap puts ours in front: the handlers they replace are known a moment later.
std::atomic<bool> gInstalling{false};
constexpr int kMaxInstallWaits = 10000;

X11ErrorTrap::State* Find(Display* display) {
  const auto found = std::find_if(gTrapped.begin(), gTrapped.end(), [&](const auto& t) { return t.first == display; });
  return found == gTrapped.end() ? nullptr : found->second;
}

// Set while a handler hands an error on: a handler that hands it back to ours (it kept ours
// as its own previous one) closes a cycle, which ends here with the error ignored.
thread_local bool tHandingOn = false;

template <class Handler, class... Args>
int HandOn(const std::atomic<Handler>& previous, Args... args) {
  // Another thread's error while ours is being installed waits (a bounded while) for the
  // handler it belongs to.
  for (int i = 0; i < kMaxInstallWaits && gInstalling.load(); ++i) std::this_thread::yield();
  const Handler handler = previous.load();
  if (!handler || tHandingOn) return 0;
  tHandingOn = true;
  const int result = handler(args...);
  tHandingOn = false;
  return result;
}

int OnError(Display* display, XErrorEvent* event) {
  {
    const std::lock_guard lock(gMutex);
    if (X11ErrorTrap::State* state = Find(display)) {
      if (state->errors++ == 0) state->first = *event;
      return 0;
    }
  }
  return HandOn(gPreviousErrorHandler, display, event);
}

int OnIOError(Display* display) {
  {
    const std::lock_guard lock(gMutex);
    if (X11ErrorTrap::State* state = Find(display)) {
      state->lost = true;
      return 0;  // then OnConnectionLost, instead of Xlib's exit
    }
  }
  return HandOn(gPreviousIOErrorHandler, display);
}

// The connection's exit handler: returning lets the process go on.
void OnConnectionLost(Display*, void*) {}

}  // namespace

X11ErrorTrap::X11ErrorTrap(Display* display) : mDisplay(display), mState(std::make_unique<State>()) {
  {
    const std::lock_guard lock(gMutex);
    gTrapped.emplace_back(display, mState.get());
  }
  // Ours in front of whatever is installed now: a host may have installed its own over
  // ours since an earlier trap. Xlib is called outside the lock: it may take locks of its
  // own while a handler waits for ours.
  gInstalling = true;
  if (const XErrorHandler current = XSetErrorHandler(OnError); current != OnError) gPreviousErrorHandler = current;
  if (const XIOErrorHandler current = XSetIOErrorHandler(OnIOError); current != OnIOError)
    gPreviousIOErrorHandler = current;
  gInstalling = false;
  XSetIOErrorExitHandler(display, OnConnectionLost, nullptr);
}

X11ErrorTrap::~X11ErrorTrap() {
  bool last = false;
  {
    const std::lock_guard lock(gMutex);
    gTrapped.erase(std::find_if(gTrapped.begin(), gTrapped.end(), [&](const auto& t) { return t.first == mDisplay; }));
    last = gTrapped.empty();
  }
  if (!last) return;
  // Ours go; handlers installed over them stay.
  if (const XErrorHandler current = XSetErrorHandler(gPreviousErrorHandler.load()); current != OnError)
    XSetErrorHandler(current);
  if (const XIOErrorHandler current = XSetIOErrorHandler(gPreviousIOErrorHandler.load()); current != OnIOError)
    XSetIOErrorHandler(current);
}

std::string X11ErrorTrap::TakeErrors() {
  State taken;
  {
    const std::lock_guard lock(gMutex);
    std::swap(taken, *mState);
    mState->lost = taken.lost;
  }
  if (taken.errors == 0) return {};
  char text[256] = {};
  XGetErrorText(mDisplay, taken.first.error_code, text, sizeof text);
  std::string description = std::string(text) + ", request " + std::to_string(taken.first.request_code) + "." +
                            std::to_string(taken.first.minor_code);
  if (taken.errors > 1) description += " (and " + std::to_string(taken.errors - 1) + " more)";
  return description;
}

bool X11ErrorTrap::ConnectionLost() const {
  const std::lock_guard lock(gMutex);
  return mState->lost;
}

}  // namespace iplug
