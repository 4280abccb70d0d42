#include "RtAudioBackend.h"

#include <rtaudio/RtAudio.h>

#include <algorithm>
#include <iostream>
#include <string_view>
#include <type_traits>

#include "DeviceSettings.h"

namespace {

static_assert(std::is_same_v<AudioStreamCallback, RtAudioCallback>);

void PrintAudioError(std::string_view text) noexcept { std::cerr << "\nerrorCallback: " << text << "\n\n"; }

// RtAudio's error callback: the library's errors while a stream is open. Any thread.
void AudioErrorCallback(RtAudioError::Type /*type*/, const std::string& errorText) { PrintAudioError(errorText); }

// Runs one library call; a failure is printed and gives the fallback.
template <class Result, class Call>
Result Guarded(Result fallback, Call&& call) noexcept {
  try {
    return call();
  } catch (const std::exception& error) {
    PrintAudioError(error.what());
  } catch (...) {
    PrintAudioError("unknown audio error");
  }
  return fallback;
}

class RtAudioBackend final : public IAudioBackend {
 public:
  explicit RtAudioBackend(std::unique_ptr<RtAudio> audio) : mAudio(std::move(audio)) {}
  // Closed here, where a failure is caught, not in RtAudio's destructor.
  ~RtAudioBackend() override { CloseStream(); }

  std::vector<std::uint32_t> DeviceIds() override {
    return Guarded(std::vector<std::uint32_t>{}, [this] {
      std::vector<std::uint32_t> ids(mAudio->getDeviceCount());
      for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<std::uint32_t>(i);  // ids are indices
      return ids;
    });
  }

  std::optional<AudioDeviceInfo> DeviceInfo(std::uint32_t id) override {
    return Guarded(std::optional<AudioDeviceInfo>{}, [&]() -> std::optional<AudioDeviceInfo> {
      const RtAudio::DeviceInfo info = mAudio->getDeviceInfo(id);
      if (!info.probed) return std::nullopt;
      return AudioDeviceInfo{info.name,           info.inputChannels,   info.outputChannels,
                             info.isDefaultInput, info.isDefaultOutput, {info.sampleRates.begin(), info.sampleRates.end()}};
    });
  }

  bool OpenStream(const AudioStreamRequest& request, std::uint32_t& bufferFrames, AudioStreamCallback callback,
                  void* userData) override {
    return Guarded(false, [&] {
      RtAudio::StreamParameters output;
      output.deviceId = request.outputDevice;
      output.nChannels = request.outputChannels;
      RtAudio::StreamParameters input;
      input.deviceId = request.inputDevice;
      input.nChannels = request.inputChannels;
      RtAudio::StreamOptions options;
      options.flags = RTAUDIO_NONINTERLEAVED;
      unsigned int frames = bufferFrames;
      mAudio->openStream(&output, request.inputChannels > 0 ? &input : nullptr, RTAUDIO_FLOAT64, request.sampleRate,
                         &frames, callback, userData, &options, &AudioErrorCallback);
      if (!mAudio->isStreamOpen()) return false;
      bufferFrames = frames;
      return true;
    });
  }

  bool StartStream() override {
    return Guarded(false, [this] {
      mAudio->startStream();
      return mAudio->isStreamRunning();
    });
  }

  void AbortStream() override {
    Guarded(false, [this] {
      if (mAudio->isStreamRunning()) mAudio->abortStream();
      return true;
    });
  }

  void CloseStream() override {
    Guarded(false, [this] {
      if (mAudio->isStreamOpen()) mAudio->closeStream();
      return true;
    });
  }

  bool IsStreamOpen() override {
    return Guarded(false, [this] { return mAudio->isStreamOpen(); });
  }
  bool IsStreamRunning() override {
    return Guarded(false, [this] { return mAudio->isStreamRunning(); });
  }

 private:
  std::unique_ptr<RtAudio> mAudio;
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
    return std::make_unique<RtAudioBackend>(std::move(audio));
  });
}
