#include "JackAudioBackend.h"

#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "AudioErrorText.h"
#include "JackWatch.h"

namespace {

constexpr const char* kStreamClientName = "RtApiJack";
constexpr const char* kProbeClientName = "orvel-devices";
constexpr jack_nframes_t kMaxPeriodFrames = 8192;  // JACK's largest period

// The full names of the server's audio ports with the flags, in the server's order.
std::vector<std::string> AudioPorts(jack_client_t* client, unsigned long flags) {
  std::vector<std::string> names;
  if (const char** ports = jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE, flags)) {
    for (const char** port = ports; *port; ++port) names.emplace_back(*port);
    jack_free(ports);
  }
  return names;
}

// The client part of a port's full name ("system" of "system:playback_1").
std::string ClientOf(const std::string& port) { return port.substr(0, port.find(':')); }

// The device's ports with the flags: JackPortIsInput for those it plays, JackPortIsOutput
// for those it captures.
std::vector<std::string> DevicePorts(jack_client_t* client, const std::string& device, unsigned long flags) {
  std::vector<std::string> ports = AudioPorts(client, flags);
  std::erase_if(ports, [&](const std::string& port) { return ClientOf(port) != device; });
  return ports;
}

// One open stream: the JACK client, its ports and the 64-bit buffers the callback works on.
// Kept for the rest of the process once its server has ended (see JackWatch.h).
class JackStream {
 public:
  struct Setup {
    std::string outputDevice, inputDevice;
    std::uint32_t outputChannels = 0, inputChannels = 0;
    std::uint32_t sampleRate = 0;
    jack_nframes_t latency = 0;  // from the callback's input to its output
    AudioStreamCallback callback = nullptr;
    AudioStreamEndCallback ended = nullptr;
    void* userData = nullptr;
  };

  explicit JackStream(Setup setup) : mSetup(std::move(setup)) {}
  ~JackStream() {
    if (mClient) jack_client_close(mClient);
  }
  JackStream(const JackStream&) = delete;
  JackStream& operator=(const JackStream&) = delete;

  // Opens the client and registers its ports; false, with the reason printed, when the server
  // is missing or runs at another rate, or the output device has fewer ports to play to than
  // the stream has outports.
  bool Open(std::uint32_t& bufferFrames) {
    mClient = OpenJackClient(kStreamClientName);
    if (!mClient) return Fail("JACK: no server is running");
    mLifetime.emplace();
    const jack_nframes_t rate = jack_get_sample_rate(mClient);
    if (rate != mSetup.sampleRate)
      return Fail("JACK: the requested sample rate (" + std::to_string(mSetup.sampleRate) +
                  ") is different than the server's rate (" + std::to_string(rate) + ")");
    if (DevicePorts(mClient, mSetup.outputDevice, JackPortIsInput).size() < mSetup.outputChannels)
      return Fail("JACK: the device has fewer channels than the stream needs");
    const jack_nframes_t period = jack_get_buffer_size(mClient);
    if (period > kMaxPeriodFrames) return Fail("JACK: the server's period is too long");
    mOutputBuffer.assign(std::size_t{kMaxPeriodFrames} * mSetup.outputChannels, 0.0);
    mInputBuffer.assign(std::size_t{kMaxPeriodFrames} * mSetup.inputChannels, 0.0);
    if (!RegisterPorts(mOutputs, "outport ", mSetup.outputChannels, JackPortIsOutput) ||
        !RegisterPorts(mInputs, "inport ", mSetup.inputChannels, JackPortIsInput))
      return Fail("JACK: the stream's ports could not be registered");
    jack_set_process_callback(mClient, &Process, this);
    jack_set_latency_callback(mClient, &OnLatency, this);
    jack_on_info_shutdown(mClient, &OnShutdown, this);
    bufferFrames = period;
    return true;
  }

  // Activates the client and connects its outports to the first ports of the output device,
  // and as many inports as the input device has ports to capture from to the first of those:
  // the others stay unconnected, for the user to wire.
  bool Start() {
    if (!Alive() || jack_activate(mClient) != 0) return Fail("JACK: the stream could not be started");
    mActive.store(true);
    const std::vector<std::string> playback = DevicePorts(mClient, mSetup.outputDevice, JackPortIsInput);
    const std::vector<std::string> capture = DevicePorts(mClient, mSetup.inputDevice, JackPortIsOutput);
    bool connected = playback.size() >= mOutputs.size();
    for (std::size_t c = 0; connected && c < mOutputs.size(); ++c)
      connected = jack_connect(mClient, jack_port_name(mOutputs[c]), playback[c].c_str()) == 0;
    for (std::size_t c = 0; connected && c < std::min(mInputs.size(), capture.size()); ++c)
      connected = jack_connect(mClient, capture[c].c_str(), jack_port_name(mInputs[c])) == 0;
    if (connected) return true;
    Stop();
    return Fail("JACK: the stream's ports could not be connected");
  }

  void Stop() {
    if (mActive.exchange(false) && Alive()) jack_deactivate(mClient);
  }

  bool Running() { return mActive.load() && !mAborted.load() && Alive(); }

  // Whether the client may still be used: its server has not ended since it opened.
  bool Alive() { return !mServerGone.load() && !(mLifetime && mLifetime->Ended()); }

  // Ends the stream's reports to its owner; afterwards none arrives.
  void Detach() {
    const std::lock_guard lock(mEndMutex);
    mDetached = true;
  }

 private:
  bool Fail(const std::string& text) {
    PrintAudioError(text);
    return false;
  }

  bool RegisterPorts(std::vector<jack_port_t*>& ports, const std::string& prefix, std::uint32_t count,
                     unsigned long flags) {
    for (std::uint32_t c = 0; c < count; ++c) {
      jack_port_t* port =
          jack_port_register(mClient, (prefix + std::to_string(c)).c_str(), JACK_DEFAULT_AUDIO_TYPE, flags, 0);
      if (!port) return false;
      ports.push_back(port);
    }
    return true;
  }

  // JACK's process thread: the cycle's input to 64-bit, the callback, its output to JACK.
  static int Process(jack_nframes_t frames, void* arg) noexcept {
    auto* stream = static_cast<JackStream*>(arg);
    const std::size_t n = frames;
    const bool play = frames <= kMaxPeriodFrames && !stream->mAborted.load(std::memory_order_relaxed);
    if (play) {
      for (std::size_t c = 0; c < stream->mInputs.size(); ++c) {
        const auto* in = static_cast<const float*>(jack_port_get_buffer(stream->mInputs[c], frames));
        std::copy_n(in, n, stream->mInputBuffer.begin() + static_cast<std::ptrdiff_t>(c * n));
      }
      const double time = static_cast<double>(stream->mFrames) / stream->mSetup.sampleRate;
      const int result = stream->mSetup.callback(stream->mOutputBuffer.data(),
                                                 stream->mInputs.empty() ? nullptr : stream->mInputBuffer.data(),
                                                 frames, time, 0, stream->mSetup.userData);
      if (result != kStreamGoOn) stream->mAborted.store(true, std::memory_order_relaxed);
      stream->mFrames += n;
    }
    const bool silent = !play || stream->mAborted.load(std::memory_order_relaxed);
    for (std::size_t c = 0; c < stream->mOutputs.size(); ++c) {
      auto* out = static_cast<float*>(jack_port_get_buffer(stream->mOutputs[c], frames));
      const double* from = stream->mOutputBuffer.data() + c * n;
      for (std::size_t i = 0; i < n; ++i) out[i] = silent ? 0.0f : static_cast<float>(from[i]);
    }
    return 0;
  }

  // libjack's thread, whenever the server recomputes latencies: what reaches the inports comes
  // out of the outports mSetup.latency frames later. The capture latency of the inports plus
  // that goes onto the outports, the playback latency of the outports plus that onto the
  // inports; the span over the ports of a side, as any input reaches every output.
  static void OnLatency(jack_latency_callback_mode_t mode, void* arg) {
    const JackCallbackScope scope;
    auto* stream = static_cast<JackStream*>(arg);
    const bool capture = mode == JackCaptureLatency;
    const std::vector<jack_port_t*>& from = capture ? stream->mInputs : stream->mOutputs;
    const std::vector<jack_port_t*>& to = capture ? stream->mOutputs : stream->mInputs;
    jack_nframes_t min = 0, max = 0;
    for (std::size_t c = 0; c < from.size(); ++c) {
      jack_latency_range_t port{0, 0};
      jack_port_get_latency_range(from[c], mode, &port);
      min = c == 0 ? port.min : std::min<jack_nframes_t>(min, port.min);
      max = std::max<jack_nframes_t>(max, port.max);
    }
    jack_latency_range_t range{min + stream->mSetup.latency, max + stream->mSetup.latency};
    for (jack_port_t* port : to) jack_port_set_latency_range(port, mode, &range);
  }

  // libjack's thread: the server has ended or shut this client down.
  static void OnShutdown(jack_status_t /*code*/, const char* reason, void* arg) {
    const JackCallbackScope scope;
    auto* stream = static_cast<JackStream*>(arg);
    if (stream->mServerGone.exchange(true)) return;
    PrintAudioError(std::string("JACK: the server shut the stream down: ") + (reason ? reason : ""));
    const std::lock_guard lock(stream->mEndMutex);
    if (!stream->mDetached) stream->mSetup.ended(stream->mSetup.userData);
  }

  Setup mSetup;
  std::optional<JackLifetime> mLifetime;  // from the client's open
  jack_client_t* mClient = nullptr;
  std::vector<jack_port_t*> mOutputs, mInputs;
  std::vector<double> mOutputBuffer, mInputBuffer;  // non-interleaved, a period per channel
  std::uint64_t mFrames = 0;                         // process thread
  std::atomic<bool> mActive{false};
  std::atomic<bool> mAborted{false};     // the callback asked to be called no more
  std::atomic<bool> mServerGone{false};  // libjack shut the client down
  std::mutex mEndMutex;                  // the end report against Detach
  bool mDetached = false;
};

class JackAudioBackend final : public IAudioBackend {
 public:
  ~JackAudioBackend() override { CloseStream(); }

  std::vector<std::uint32_t> DeviceIds() override {
    mDevices.clear();
    jack_client_t* client = OpenJackClient(kProbeClientName);
    if (!client) return {};
    mSampleRate = jack_get_sample_rate(client);
    for (const std::string& port : AudioPorts(client, 0)) {
      const std::string name = ClientOf(port);
      if (std::ranges::find(mDevices, name, &Device::name) == mDevices.end()) mDevices.push_back({name, 0, 0});
    }
    for (Device& device : mDevices) {
      device.inputChannels = static_cast<std::uint32_t>(DevicePorts(client, device.name, JackPortIsOutput).size());
      device.outputChannels = static_cast<std::uint32_t>(DevicePorts(client, device.name, JackPortIsInput).size());
    }
    jack_client_close(client);
    std::vector<std::uint32_t> ids(mDevices.size());
    for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<std::uint32_t>(i);
    return ids;
  }

  std::optional<AudioDeviceInfo> DeviceInfo(std::uint32_t id) override {
    if (id >= mDevices.size()) return std::nullopt;
    const Device& device = mDevices[id];
    const bool first = id == 0;
    return AudioDeviceInfo{device.name,
                           device.inputChannels,
                           device.outputChannels,
                           first && device.inputChannels > 0,
                           first && device.outputChannels > 0,
                           {mSampleRate}};
  }

  bool OpenStream(const AudioStreamRequest& request, std::uint32_t& bufferFrames, AudioStreamCallback callback,
                  AudioStreamEndCallback ended, void* userData) override {
    if (mStream) return false;
    if (request.outputDevice >= mDevices.size() || (request.inputChannels > 0 && request.inputDevice >= mDevices.size())) {
      PrintAudioError("JACK: no such device");
      return false;
    }
    JackStream::Setup setup;
    setup.outputDevice = mDevices[request.outputDevice].name;
    setup.outputChannels = request.outputChannels;
    if (request.inputChannels > 0) setup.inputDevice = mDevices[request.inputDevice].name;
    setup.inputChannels = request.inputChannels;
    setup.sampleRate = request.sampleRate;
    setup.latency = request.latencyFrames;
    setup.callback = callback;
    setup.ended = ended;
    setup.userData = userData;
    mStream = std::make_unique<JackStream>(std::move(setup));
    if (mStream->Open(bufferFrames)) return true;
    CloseStream();
    return false;
  }

  bool StartStream() override { return mStream && mStream->Start(); }

  void AbortStream() override {
    if (mStream) mStream->Stop();
  }

  void CloseStream() override {
    if (!mStream) return;
    mStream->Detach();
    if (mStream->Alive()) {
      mStream->Stop();
      mStream.reset();
    } else {
      KeepUnreleased(mStream.release());
    }
  }

  bool IsStreamOpen() override { return mStream != nullptr; }
  bool IsStreamRunning() override { return mStream && mStream->Running(); }

 private:
  struct Device {
    std::string name;
    std::uint32_t inputChannels = 0;
    std::uint32_t outputChannels = 0;
  };

  std::vector<Device> mDevices;  // the last DeviceIds, by id
  std::uint32_t mSampleRate = 0;
  std::unique_ptr<JackStream> mStream;
};

}  // namespace

std::unique_ptr<IAudioBackend> MakeJackAudioBackend() { return std::make_unique<JackAudioBackend>(); }
