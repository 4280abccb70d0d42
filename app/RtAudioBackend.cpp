#include "RtAudioBackend.h"

#include <rtaudio/RtAudio.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <string_view>
#include <type_traits>

#include "DeviceSettings.h"
#include "GuardedCall.h"
#include "JackWatch.h"

namespace {

static_assert(std::is_same_v<AudioStreamCallback, RtAudioCallback>);

void PrintAudioError(std::string_view text) noexcept { std::cerr << "\nerrorCallback: " << text << "\n\n"; }

// RtAudio's error callback: the library's errors while a stream is open. Any thread.
void AudioErrorCallback(RtAudioError::Type /*type*/, const std::string& errorText) noexcept { PrintAudioError(errorText); }

template <class Result, class Call>
Result Guarded(Result fallback, Call&& call) noexcept {
  return GuardedCall(std::move(fallback), &PrintAudioError, std::forward<Call>(call));
}

// Under JACK, a stream whose server has ended is given up with the RtAudio object that holds
// it (never released: libjack owns its client now), and a fresh object takes its place.
class RtAudioBackend final : public IAudioBackend {
 public:
  RtAudioBackend(RtAudio::Api api, std::unique_ptr<RtAudio> audio) : mApi(api), mAudio(std::move(audio)) {}
  // Closed here, where a failure is caught, not in RtAudio's destructor.
  ~RtAudioBackend() override {
    CloseStream();
    if (mStreamJack) KeepUnreleased(mAudio.release());
  }

  std::vector<std::uint32_t> DeviceIds() override {
    return Call(std::vector<std::uint32_t>{}, [this] {
      std::vector<std::uint32_t> ids(mAudio->getDeviceCount());
      for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<std::uint32_t>(i);  // ids are indices
      return ids;
    });
  }

  std::optional<AudioDeviceInfo> DeviceInfo(std::uint32_t id) override {
    return Call(std::optional<AudioDeviceInfo>{}, [&]() -> std::optional<AudioDeviceInfo> {
      const RtAudio::DeviceInfo info = mAudio->getDeviceInfo(id);
      if (!info.probed) return std::nullopt;
      return AudioDeviceInfo{info.name,           info.inputChannels,   info.outputChannels,
                             info.isDefaultInput, info.isDefaultOutput, {info.sampleRates.begin(), info.sampleRates.end()}};
    });
  }

  bool OpenStream(const AudioStreamRequest& request, std::uint32_t& bufferFrames, AudioStreamCallback callback,
                  void* userData) override {
    const bool opened = Call(false, [&] {
      RtAudio::StreamParameters output;
      output.deviceId = request.outputDevice;
      output.nChannels = request.outputChannels;
      RtAudio::StreamParameters input;
      input.deviceId = request.inputDevice;
      input.nChannels = request.inputChannels;
      RtAudio::StreamOptions options;
      options.flags = RTAUDIO_NONINTERLEAVED;
      unsigned int frames = bufferFrames;
      if (mApi == RtAudio::UNIX_JACK) mStreamJack.emplace();
      mAudio->openStream(&output, request.inputChannels > 0 ? &input : nullptr, RTAUDIO_FLOAT64, request.sampleRate,
                         &frames, callback, userData, &options, &AudioErrorCallback);
      if (!mAudio->isStreamOpen()) return false;
      bufferFrames = frames;
      return true;
    });
    if (!opened) mStreamJack.reset();
    return opened;
  }

  bool StartStream() override {
    return Call(false, [this] {
      mAudio->startStream();
      return mAudio->isStreamRunning();
    });
  }

  void AbortStream() override {
    Call(false, [this] {
      if (mAudio->isStreamRunning()) mAudio->abortStream();
      return true;
    });
  }

  void CloseStream() override {
    Call(false, [this] {
      if (mAudio->isStreamOpen()) mAudio->closeStream();
      mStreamJack.reset();
      return true;
    });
  }

  bool IsStreamOpen() override {
    return mAudio && Guarded(false, [this] { return mAudio->isStreamOpen(); });
  }
  bool IsStreamRunning() override {
    return mAudio && Guarded(false, [this] { return mAudio->isStreamRunning(); });
  }

 private:
  // Runs one library call that may reach the server, after giving up an ended JACK stream.
  template <class Result, class Body>
  Result Call(Result fallback, Body&& body) noexcept {
    if (mStreamJack && mStreamJack->Ended()) {
      mStreamJack.reset();
      KeepUnreleased(mAudio.release());
      mAudio = Guarded(std::unique_ptr<RtAudio>{}, [this] { return std::make_unique<RtAudio>(mApi); });
    }
    if (mApi == RtAudio::UNIX_JACK) WatchJackServer();
    if (!mAudio) return fallback;
    return Guarded(std::move(fallback), std::forward<Body>(body));
  }

  RtAudio::Api mApi;
  std::unique_ptr<RtAudio> mAudio;
  std::optional<JackLifetime> mStreamJack;  // while a JACK stream is open
};

}  // namespace

std::unique_ptr<IAudioBackend> MakeRtAudioBackend(std::uint32_t driverType) {
  RtAudio::Api api;
  switch (driverType) {
    case kDriverDirectSound: api = RtAudio::LINUX_PULSE; break;
    case kDriverAsio: api = RtAudio::UNIX_JACK; break;
    default: return nullptr;
  }
  return Guarded(std::unique_ptr<IAudioBackend>{}, [api]() -> std::unique_ptr<IAudioBackend> {
    std::vector<RtAudio::Api> compiled;
    RtAudio::getCompiledApi(compiled);
    if (std::ranges::find(compiled, api) == compiled.end()) {
      PrintAudioError("RtAudio was built without " + RtAudio::getApiDisplayName(api));
      return nullptr;
    }
    auto audio = std::make_unique<RtAudio>(api);
    if (audio->getCurrentApi() != api) return nullptr;
    return std::make_unique<RtAudioBackend>(api, std::move(audio));
  });
}
