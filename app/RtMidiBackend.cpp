#include "RtMidiBackend.h"

#include <rtmidi/RtMidi.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <optional>
#include <string_view>
#include <thread>

#include "GuardedCall.h"
#ifdef _WIN32
namespace {
// There is no JACK on Windows: a MIDI object's system never ends under it.
struct JackLifetime {
  bool Ended() { return false; }
};
void WatchJackServer() {}
void KeepUnreleased(const void*) {}
}  // namespace
#else
#include "JackWatch.h"
#endif

namespace {

// RtMidi's JACK back end can crash when an output object goes right after its port closed.
constexpr auto kJackOutputCloseDelay = std::chrono::milliseconds(20);

void PrintMidiError(std::string_view text) noexcept { std::cerr << '\n' << text << "\n\n"; }

template <class Result, class Call>
Result Guarded(Result fallback, Call&& call) noexcept {
  return GuardedCall(std::move(fallback), &PrintMidiError, std::forward<Call>(call));
}

RtMidi::Api ApiOf(EMidiSystem system) {
  switch (system) {
    case kMidiAlsa:
      return RtMidi::LINUX_ALSA;
    case kMidiJack:
      return RtMidi::UNIX_JACK;
    case kMidiWindows:
      return RtMidi::WINDOWS_MM;
  }
  return RtMidi::UNSPECIFIED;
}

// An RtMidi object with, under JACK, the lifetime of the server its client belongs to.
template <class T>
struct Opened {
  std::unique_ptr<T> library;
  std::optional<JackLifetime> jack;
};

// The first object of type T that opens on one of the systems; RtMidi falls back on its own
// when asked for an API it was built without, which is not taken.
template <class T, class... Args>
Opened<T> OpenOnFirstSystem(const std::vector<EMidiSystem>& systems, const Args&... args) {
  std::vector<RtMidi::Api> compiled;
  RtMidi::getCompiledApi(compiled);
  for (const EMidiSystem system : systems) {
    const RtMidi::Api api = ApiOf(system);
    if (std::ranges::find(compiled, api) == compiled.end()) continue;
    Opened<T> opened;
    if (api == RtMidi::UNIX_JACK) WatchJackServer();  // an end not yet counted is counted before this client opens
    opened.library = Guarded(std::unique_ptr<T>{}, [&] { return std::make_unique<T>(api, args...); });
    if (!opened.library || opened.library->getCurrentApi() != api) continue;
    if (api == RtMidi::UNIX_JACK) opened.jack.emplace();
    return opened;
  }
  PrintMidiError("no MIDI system could be opened");
  return {};
}

// What both directions share: the port list, opening and closing. A JACK object whose
// server has ended is given up: never touched again, and never released.
template <class Interface, class Library>
class RtMidiPorts : public Interface {
 public:
  explicit RtMidiPorts(Opened<Library> opened) : mLibrary(std::move(opened.library)), mJack(std::move(opened.jack)) {}
  ~RtMidiPorts() override {
    if (!Usable()) KeepUnreleased(mLibrary.release());
  }

  unsigned int PortCount() override {
    return Usable() ? Guarded(0u, [this] { return mLibrary->getPortCount(); }) : 0u;
  }
  std::string PortName(unsigned int index) override {
    return Usable() ? Guarded(std::string{}, [&] { return mLibrary->getPortName(index); }) : std::string{};
  }
  bool OpenPort(unsigned int index, const std::string& portName) override {
    return Usable() && Guarded(false, [&] {
             mLibrary->openPort(index, portName);
             return mLibrary->isPortOpen();
           });
  }
  void ClosePort() override {
    if (Usable()) Guarded(false, [this] {
        mLibrary->closePort();
        return true;
      });
  }
  bool Lost() override { return !Usable(); }

 protected:
  bool Usable() {
    if (mJack && !mGivenUp && mJack->Ended()) mGivenUp = true;
    return !mGivenUp;
  }

  std::unique_ptr<Library> mLibrary;

 private:
  std::optional<JackLifetime> mJack;
  bool mGivenUp = false;
};

class RtMidiInput final : public RtMidiPorts<IMidiInput, RtMidiIn> {
 public:
  using RtMidiPorts::RtMidiPorts;

  void SetCallback(MidiInputCallbackFunc callback, void* userData) override {
    mTarget = {callback, userData};
    if (Usable()) Guarded(false, [this] {
      mLibrary->setCallback(&Deliver, &mTarget);
      return true;
    });
  }
  void CancelCallback() override {
    if (Usable()) Guarded(false, [this] {
      mLibrary->cancelCallback();
      return true;
    });
  }
  void IgnoreTypes(bool sysEx, bool timing, bool activeSensing) override {
    if (Usable()) Guarded(false, [&] {
      mLibrary->ignoreTypes(sysEx, timing, activeSensing);
      return true;
    });
  }

 private:
  struct Target {
    MidiInputCallbackFunc callback = nullptr;
    void* userData = nullptr;
  };

  // RtMidi's callback, on its MIDI thread.
  static void Deliver(double timeStamp, std::vector<unsigned char>* message, void* target) noexcept {
    const auto* to = static_cast<const Target*>(target);
    if (!message || !to->callback) return;
    to->callback(timeStamp, std::span<const unsigned char>(message->data(), message->size()), to->userData);
  }

  Target mTarget;
};

class RtMidiOutput final : public RtMidiPorts<IMidiOutput, RtMidiOut> {
 public:
  using RtMidiPorts::RtMidiPorts;

  ~RtMidiOutput() override {
    if (!Usable() || mLibrary->getCurrentApi() != RtMidi::UNIX_JACK) return;
    ClosePort();
    std::this_thread::sleep_for(kJackOutputCloseDelay);
  }
};

}  // namespace

std::unique_ptr<IMidiInput> MakeRtMidiInput(const std::vector<EMidiSystem>& systems) {
  Opened<RtMidiIn> opened = OpenOnFirstSystem<RtMidiIn>(systems, std::string("RtMidi Input Client"), 100u);
  return opened.library ? std::make_unique<RtMidiInput>(std::move(opened)) : nullptr;
}

std::unique_ptr<IMidiOutput> MakeRtMidiOutput(const std::vector<EMidiSystem>& systems) {
  Opened<RtMidiOut> opened = OpenOnFirstSystem<RtMidiOut>(systems, std::string("RtMidi Output Client"));
  return opened.library ? std::make_unique<RtMidiOutput>(std::move(opened)) : nullptr;
}
