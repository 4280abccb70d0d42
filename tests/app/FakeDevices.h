#pragma once
// Stand-ins for the audio and MIDI libraries behind StandaloneHost. The host owns the fake
// objects; the test keeps the shared state they report to and read from.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DeviceBackends.h"

namespace orveltest {

// One driver's devices and stream, as the test sets them up and the host leaves them.
struct FakeAudioState {
  std::vector<std::pair<std::uint32_t, AudioDeviceInfo>> devices;  // in the driver's order
  bool failOpen = false;
  bool failStart = false;
  std::uint32_t chosenBufferFrames = 0;  // what the driver makes of the request; 0: as asked

  std::vector<AudioStreamRequest> opened;  // every request that opened a stream
  AudioStreamCallback callback = nullptr;
  AudioStreamEndCallback ended = nullptr;
  void* userData = nullptr;
  // Changed by the abort and the close, which the stream runs on a thread of its own.
  std::atomic<bool> open{false};
  std::atomic<bool> running{false};
  std::atomic<int> aborts{0};
  std::atomic<int> closes{0};
  // Runs at the start of AbortStream (before the stream stops); a test's library may hang there.
  std::function<void()> onAbort;
};

class FakeAudioBackend final : public IAudioBackend {
 public:
  explicit FakeAudioBackend(std::shared_ptr<FakeAudioState> state) : mState(std::move(state)) {}

  std::vector<std::uint32_t> DeviceIds() override {
    std::vector<std::uint32_t> ids;
    for (const auto& device : mState->devices) ids.push_back(device.first);
    return ids;
  }
  std::optional<AudioDeviceInfo> DeviceInfo(std::uint32_t id) override {
    for (const auto& device : mState->devices)
      if (device.first == id) return device.second;
    return std::nullopt;
  }
  bool OpenStream(const AudioStreamRequest& request, std::uint32_t& bufferFrames, AudioStreamCallback callback,
                  AudioStreamEndCallback ended, void* userData) override {
    if (mState->failOpen || mState->open) return false;
    mState->opened.push_back(request);
    if (mState->chosenBufferFrames > 0) bufferFrames = mState->chosenBufferFrames;
    mState->callback = callback;
    mState->ended = ended;
    mState->userData = userData;
    mState->open = true;
    mOpened = true;
    return true;
  }
  bool StartStream() override {
    mState->running = mState->open && !mState->failStart;
    return mState->running;
  }
  void AbortStream() override {
    if (mState->onAbort) mState->onAbort();
    mState->running = false;
    ++mState->aborts;
  }
  void CloseStream() override {
    mState->open = false;
    mState->running = false;
    mOpened = false;
    ++mState->closes;
  }
  bool IsStreamOpen() override { return mOpened && mState->open; }
  bool IsStreamRunning() override { return mOpened && mState->running; }

 private:
  std::shared_ptr<FakeAudioState> mState;
  bool mOpened = false;  // the stream is this object's (another object of the driver may hold it)
};

// One direction's ports, as the test sets them up and the host leaves them.
struct FakeMidiState {
  std::vector<std::string> ports;
  bool failOpen = false;
  std::optional<unsigned int> openPort;  // the open port's index
  std::string openedAs;                  // the name given to this end when it opened
  int closes = 0;
  MidiInputCallbackFunc callback = nullptr;
  void* userData = nullptr;
  bool cancelled = false;
  std::optional<std::vector<bool>> ignored;  // SysEx, timing, active sensing
  // Runs inside CancelCallback, before the callback is taken away.
  std::function<void()> onCancel;
  // Ends of the direction's sound server so far (EndServer): objects made before an end are
  // lost, as RtMidi's JACK objects are.
  int serverEnds = 0;

  // The server ends, and with it the open port; it may come back at once with the ports.
  void EndServer() {
    ++serverEnds;
    openPort.reset();
  }
};

// A lost object, like RtMidi's, lists and opens nothing and leaves the state alone.
template <class Interface>
class FakeMidiPorts : public Interface {
 public:
  explicit FakeMidiPorts(std::shared_ptr<FakeMidiState> state)
      : mState(std::move(state)), mServerEndsAtStart(mState->serverEnds) {}

  unsigned int PortCount() override { return Lost() ? 0 : static_cast<unsigned int>(mState->ports.size()); }
  std::string PortName(unsigned int index) override {
    return !Lost() && index < mState->ports.size() ? mState->ports[index] : std::string{};
  }
  bool OpenPort(unsigned int index, const std::string& portName) override {
    if (Lost() || mState->failOpen || index >= mState->ports.size()) return false;
    mState->openPort = index;
    mState->openedAs = portName;
    return true;
  }
  void ClosePort() override {
    if (Lost()) return;
    mState->openPort.reset();
    ++mState->closes;
  }
  bool Lost() override { return mState->serverEnds != mServerEndsAtStart; }

 protected:
  std::shared_ptr<FakeMidiState> mState;

 private:
  int mServerEndsAtStart;
};

class FakeMidiInput final : public FakeMidiPorts<IMidiInput> {
 public:
  using FakeMidiPorts::FakeMidiPorts;
  void SetCallback(MidiInputCallbackFunc callback, void* userData) override {
    mState->callback = callback;
    mState->userData = userData;
  }
  void CancelCallback() override {
    if (mState->onCancel) mState->onCancel();
    mState->callback = nullptr;
    mState->cancelled = true;
  }
  void IgnoreTypes(bool sysEx, bool timing, bool activeSensing) override {
    mState->ignored = std::vector<bool>{sysEx, timing, activeSensing};
  }
};

using FakeMidiOutput = FakeMidiPorts<IMidiOutput>;

// The device libraries: one FakeAudioState per driver type the test offers, and the two
// MIDI directions, each of which can be made to fail.
struct FakeDevices {
  std::map<std::uint32_t, std::shared_ptr<FakeAudioState>> drivers;
  std::shared_ptr<FakeMidiState> midiIn = std::make_shared<FakeMidiState>();
  std::shared_ptr<FakeMidiState> midiOut = std::make_shared<FakeMidiState>();
  bool failMidiIn = false;
  bool failMidiOut = false;
  int audioObjectsMade = 0;
  int midiObjectsMade = 0;

  std::shared_ptr<FakeAudioState> Driver(std::uint32_t type) {
    auto& state = drivers[type];
    if (!state) state = std::make_shared<FakeAudioState>();
    return state;
  }
};

class FakeDeviceBackends final : public IDeviceBackends {
 public:
  explicit FakeDeviceBackends(std::shared_ptr<FakeDevices> devices) : mDevices(std::move(devices)) {}

  std::unique_ptr<IAudioBackend> MakeAudio(std::uint32_t driverType) override {
    const auto found = mDevices->drivers.find(driverType);
    if (found == mDevices->drivers.end()) return nullptr;
    ++mDevices->audioObjectsMade;
    return std::make_unique<FakeAudioBackend>(found->second);
  }
  std::unique_ptr<IMidiInput> MakeMidiInput() override {
    if (mDevices->failMidiIn) return nullptr;
    ++mDevices->midiObjectsMade;
    return std::make_unique<FakeMidiInput>(mDevices->midiIn);
  }
  std::unique_ptr<IMidiOutput> MakeMidiOutput() override {
    if (mDevices->failMidiOut) return nullptr;
    ++mDevices->midiObjectsMade;
    return std::make_unique<FakeMidiOutput>(mDevices->midiOut);
  }

 private:
  std::shared_ptr<FakeDevices> mDevices;
};

// A device with both directions.
inline AudioDeviceInfo Device(std::string name, std::uint32_t inputs, std::uint32_t outputs, bool isDefault = false) {
  return AudioDeviceInfo{std::move(name), inputs, outputs, isDefault && inputs > 0, isDefault && outputs > 0, {44100, 48000}};
}

}  // namespace orveltest
