#include "RtMidiBackend.h"

#include <rtmidi/RtMidi.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string_view>
#include <thread>

namespace {

// RtMidi's JACK back end can crash when an output object goes right after its port closed.
constexpr auto kJackOutputCloseDelay = std::chrono::milliseconds(20);

void PrintMidiError(std::string_view text) noexcept { std::cerr << '\n' << text << "\n\n"; }

// Runs one library call; a failure is printed and gives the fallback.
template <class Result, class Call>
Result Guarded(Result fallback, Call&& call) noexcept {
  try {
    return call();
  } catch (const std::exception& error) {
    PrintMidiError(error.what());
  } catch (...) {
    PrintMidiError("unknown MIDI error");
  }
  return fallback;
}

RtMidi::Api ApiOf(EMidiSystem system) { return system == kMidiJack ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA; }

// The first object of type T that opens on one of the systems; RtMidi falls back on its own
// when asked for an API it was built without, which is not taken.
template <class T, class... Args>
std::unique_ptr<T> MakeOnFirstSystem(const std::vector<EMidiSystem>& systems, const Args&... args) {
  std::vector<RtMidi::Api> compiled;
  RtMidi::getCompiledApi(compiled);
  for (const EMidiSystem system : systems) {
    const RtMidi::Api api = ApiOf(system);
    if (std::ranges::find(compiled, api) == compiled.end()) continue;
    auto object = Guarded(std::unique_ptr<T>{}, [&] { return std::make_unique<T>(api, args...); });
    if (object && object->getCurrentApi() == api) return object;
  }
  PrintMidiError("no MIDI system could be opened");
  return nullptr;
}

// What both directions share: the port list, opening and closing.
template <class Interface, class Library>
class RtMidiPorts : public Interface {
 public:
  explicit RtMidiPorts(std::unique_ptr<Library> library) : mLibrary(std::move(library)) {}

  unsigned int PortCount() override {
    return Guarded(0u, [this] { return mLibrary->getPortCount(); });
  }
  std::string PortName(unsigned int index) override {
    return Guarded(std::string{}, [&] { return mLibrary->getPortName(index); });
  }
  bool OpenPort(unsigned int index, const std::string& portName) override {
    return Guarded(false, [&] {
      mLibrary->openPort(index, portName);
      return mLibrary->isPortOpen();
    });
  }
  void ClosePort() override {
    Guarded(false, [this] {
      mLibrary->closePort();
      return true;
    });
  }

 protected:
  std::unique_ptr<Library> mLibrary;
};

class RtMidiInput final : public RtMidiPorts<IMidiInput, RtMidiIn> {
 public:
  using RtMidiPorts::RtMidiPorts;

  void SetCallback(MidiInputCallbackFunc callback, void* userData) override {
    mTarget = {callback, userData};
    Guarded(false, [this] {
      mLibrary->setCallback(&Deliver, &mTarget);
      return true;
    });
  }
  void CancelCallback() override {
    Guarded(false, [this] {
      mLibrary->cancelCallback();
      return true;
    });
  }
  void IgnoreTypes(bool sysEx, bool timing, bool activeSensing) override {
    Guarded(false, [&] {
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
    if (mLibrary->getCurrentApi() != RtMidi::UNIX_JACK) return;
    ClosePort();
    std::this_thread::sleep_for(kJackOutputCloseDelay);
  }
};

}  // namespace

std::unique_ptr<IMidiInput> MakeRtMidiInput(const std::vector<EMidiSystem>& systems) {
  auto library = Guarded(std::unique_ptr<RtMidiIn>{}, [&] {
    return MakeOnFirstSystem<RtMidiIn>(systems, std::string("RtMidi Input Client"), 100u);
  });
  return library ? std::make_unique<RtMidiInput>(std::move(library)) : nullptr;
}

std::unique_ptr<IMidiOutput> MakeRtMidiOutput(const std::vector<EMidiSystem>& systems) {
  auto library =
      Guarded(std::unique_ptr<RtMidiOut>{}, [&] { return MakeOnFirstSystem<RtMidiOut>(systems, std::string("RtMidi Output Client")); });
  return library ? std::make_unique<RtMidiOutput>(std::move(library)) : nullptr;
}
