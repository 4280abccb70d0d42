/*
 * Adapts RtAudio to the host's backend interface: device ids are the library's indices, and the
 * stream carries non-interleaved 64-bit floats. Library exceptions are caught by Guarded, printed,
 * and turned into a fallback result. A global atomic slot names the backend that opened a stream,
 * since RtAudio's error callback gets no user data.
 */
#include "RtAudioBackend.h"

#include <rtaudio/RtAudio.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <type_traits>

#include "AudioErrorText.h"
#include "GuardedCall.h"
#ifdef __WINDOWS_WASAPI__
#include "RtAudioWasapi.h"
#endif

namespace {

// The caller's callback goes to openStream unchanged, so the two types must match.
static_assert(std::is_same_v<AudioStreamCallback, RtAudioCallback>);

template <class Result, class Call>
Result Guarded(Result fallback, Call&& call) noexcept {
  return GuardedCall(std::move(fallback), &PrintAudioError, std::forward<Call>(call));
}

RtAudio::Api LibraryApi(ERtAudioApi api) {
  switch (api) {
    case kRtAudioPulse:
      return RtAudio::LINUX_PULSE;
    case kRtAudioDirectSound:
      return RtAudio::WINDOWS_DS;
    case kRtAudioWasapi:
      return RtAudio::WINDOWS_WASAPI;
  }
  return RtAudio::UNSPECIFIED;
}

// The library's object for a compiled API.
std::unique_ptr<RtAudio> MakeLibrary(RtAudio::Api api) {
#ifdef __WINDOWS_WASAPI__
  if (api == RtAudio::WINDOWS_WASAPI) return MakeWasapiRtAudio();
#endif
  return std::make_unique<RtAudio>(api);
}

class RtAudioBackend;
// The backend whose stream is open; RtAudio's error callback reports to it.
std::atomic<RtAudioBackend*> gOpenStream{nullptr};

class RtAudioBackend final : public IAudioBackend {
 public:
  explicit RtAudioBackend(std::unique_ptr<RtAudio> audio) : mAudio(std::move(audio)) {}
  // Closed here, where a failure is caught, not in RtAudio's destructor.
  ~RtAudioBackend() override { CloseStream(); }

  std::vector<std::uint32_t> DeviceIds() override {
    return Guarded(std::vector<std::uint32_t>{}, [this] {
      std::vector<std::uint32_t> ids(mAudio->getDeviceCount());
      // With three devices the ids are 0, 1 and 2, each the library's index.
      for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<std::uint32_t>(i);  // ids are indices
      return ids;
    });
  }

  std::optional<AudioDeviceInfo> DeviceInfo(std::uint32_t id) override {
    std::optional<AudioDeviceInfo> device;
    Guarded(false, [&] {
      const RtAudio::DeviceInfo info = mAudio->getDeviceInfo(id);
      // A device the library could not probe gives no information rather than an error.
      if (info.probed)
        device = AudioDeviceInfo{info.name,           info.inputChannels,   info.outputChannels,
                                 info.isDefaultInput, info.isDefaultOutput, {info.sampleRates.begin(), info.sampleRates.end()}};
      return true;
    });
    return device;
  }

  bool OpenStream(const AudioStreamRequest& request, std::uint32_t& bufferFrames, AudioStreamCallback callback,
                  AudioStreamEndCallback ended, void* userData) override {
    // Kept so that OnError can tell errors raised on this thread from those on the stream's own
    // thread.
    mOwnerThread = std::this_thread::get_id();
    mEnded = ended;
    mUserData = userData;
    RtAudioBackend* none = nullptr;
    // Fails while any backend, this one included, still holds the slot.
    if (!gOpenStream.compare_exchange_strong(none, this)) {
      PrintAudioError("another stream is open");
      return false;
    }
    const bool opened = Guarded(false, [&] {
      RtAudio::StreamParameters output;
      output.deviceId = request.outputDevice;
      output.nChannels = request.outputChannels;
      RtAudio::StreamParameters input;
      input.deviceId = request.inputDevice;
      input.nChannels = request.inputChannels;
      RtAudio::StreamOptions options;
      // Each channel's samples reach the callback as a block of their own.
      options.flags = RTAUDIO_NONINTERLEAVED;
      unsigned int frames = bufferFrames;
      // Input is passed only when input channels are asked for, and output always is. The library
      // may pick another buffer size, which reaches the caller only once the stream is open.
      mAudio->openStream(&output, request.inputChannels > 0 ? &input : nullptr, RTAUDIO_FLOAT64, request.sampleRate,
                         &frames, callback, userData, &options, &OnError);
      // Success is judged by the stream being open, not by the call returning.
      if (!mAudio->isStreamOpen()) return false;
      bufferFrames = frames;
      return true;
    });
    // Frees the slot after a failed open, so a later open can claim it.
    if (!opened) gOpenStream.store(nullptr);
    return opened;
  }

  bool StartStream() override {
    return Guarded(false, [this] {
      mAudio->startStream();
      return mAudio->isStreamRunning();
    });
  }

  // The stream's errors end nothing from here on: it is being closed.
  void AbortStream() override {
    // The slot is released first, so errors raised while aborting call no end callback.
    StopReports();
    Guarded(false, [this] {
      if (mAudio->isStreamRunning()) mAudio->abortStream();
      return true;
    });
  }

  void CloseStream() override {
    // Also run by the destructor, so a destroyed backend is never left in the slot.
    StopReports();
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
  // RtAudio's error callback reports to another backend, or none, from now on.
  void StopReports() noexcept {
    RtAudioBackend* self = this;
    // Clears the slot only when this backend holds it.
    gOpenStream.compare_exchange_strong(self, nullptr);
  }

  // RtAudio's error callback: any thread.
  static void OnError(RtAudioError::Type type, const std::string& text) noexcept {
    PrintAudioError(text);
    RtAudioBackend* backend = gOpenStream.load();
    // Only errors that are not debug warnings, raised off the thread that opened the stream, count
    // as the stream's end.
    if (backend && backend->mEnded && type != RtAudioError::DEBUG_WARNING &&
        std::this_thread::get_id() != backend->mOwnerThread)
      backend->mEnded(backend->mUserData);
  }

  std::unique_ptr<RtAudio> mAudio;
  std::thread::id mOwnerThread;  // the thread that opened the stream
  AudioStreamEndCallback mEnded = nullptr;
  void* mUserData = nullptr;
};

}  // namespace

std::unique_ptr<IAudioBackend> MakeRtAudioBackend(ERtAudioApi api) {
  // Any throw while making the library object also gives null.
  return Guarded(std::unique_ptr<IAudioBackend>{}, [api]() -> std::unique_ptr<IAudioBackend> {
    const RtAudio::Api libraryApi = LibraryApi(api);
    std::vector<RtAudio::Api> compiled;
    RtAudio::getCompiledApi(compiled);
    // An API left out of the library's build is reported and gives no backend.
    if (std::ranges::find(compiled, libraryApi) == compiled.end()) {
      PrintAudioError("RtAudio was built without " + RtAudio::getApiDisplayName(libraryApi));
      return nullptr;
    }
    auto audio = MakeLibrary(libraryApi);
    // A library object that settled on any other API than the one asked for gives no backend.
    if (audio->getCurrentApi() != libraryApi) return nullptr;
    return std::make_unique<RtAudioBackend>(std::move(audio));
  });
}
