// The host's audio: driver object, devices, the stream and its callback.
#include <algorithm>
#include <thread>

#include "AudioFade.h"
#include "SampleRates.h"
#include "StandaloneHost.h"

namespace {

// How often CloseAudio checks whether the fade-out has finished.
constexpr auto kFadeOutPoll = std::chrono::milliseconds(10);
constexpr const char* kCheckSettings = "Please check the audio settings";
constexpr const char* kErrorCaption = "Error";

// Returns the text after the first colon: "card:Speakers" gives "Speakers", "a:b:c" gives "b:c",
// and a name without a colon is returned whole.
std::string DisplayNameOf(const std::string& deviceName) {
  const std::size_t colon = deviceName.find(':');
  return colon == std::string::npos ? deviceName : deviceName.substr(colon + 1);
}

}  // namespace

bool StandaloneHost::CreateAudioDriver() {
  // The stream is closed before the driver object it belongs to is released.
  CloseAudio();
  mAudio.reset();
  if (IsNoIo()) return true;
  mAudio = mDevices->MakeAudio(mSettings.mDriverType);
  return mAudio != nullptr;
}

// The lists are cleared first, so without a driver they stay empty.
void StandaloneHost::ProbeAudioDevices() {
  mAudioDevices.clear();
  mAudioInputDeviceIds.clear();
  mAudioOutputDeviceIds.clear();
  mDefaultInputDevice.reset();
  mDefaultOutputDevice.reset();
  if (!mAudio) return;
  // A device whose info cannot be read is left out. One with channels both ways goes into both id
  // lists. When several claim to be the default, the last one wins.
  for (const std::uint32_t id : mAudio->DeviceIds()) {
    std::optional<AudioDeviceInfo> info = mAudio->DeviceInfo(id);
    if (!info) continue;
    if (info->inputChannels > 0) {
      mAudioInputDeviceIds.push_back(id);
      if (info->isDefaultInput) mDefaultInputDevice = id;
    }
    if (info->outputChannels > 0) {
      mAudioOutputDeviceIds.push_back(id);
      if (info->isDefaultOutput) mDefaultOutputDevice = id;
    }
    mAudioDevices.push_back({id, std::move(*info)});
  }
}

const AudioDeviceInfo* StandaloneHost::AudioDevice(std::uint32_t id) const {
  const auto found = std::ranges::find(mAudioDevices, id, &ProbedDevice::id);
  return found == mAudioDevices.end() ? nullptr : &found->info;
}

std::string StandaloneHost::AudioDeviceDisplayName(std::uint32_t id) const {
  const AudioDeviceInfo* device = AudioDevice(id);
  return device ? DisplayNameOf(device->name) : std::string{};
}

// Compares display names, so a stored name without its prefix still matches. The first match over
// both directions wins.
std::optional<std::uint32_t> StandaloneHost::FindAudioDevice(std::string_view name) const {
  if (!mAudio) return std::nullopt;
  for (const ProbedDevice& device : mAudioDevices)
    if (DisplayNameOf(device.info.name) == name) return device.id;
  return std::nullopt;
}

bool StandaloneHost::ApplyAudioSettings() {
  if (IsNoIo()) return true;
  // One driver serves both directions under kDriverAsio: the input is the output device.
  const std::string& inputName =
      mSettings.mDriverType == kDriverAsio ? mSettings.mAudioOutputDevice : mSettings.mAudioInputDevice;
  std::optional<std::uint32_t> input = FindAudioDevice(inputName);
  std::optional<std::uint32_t> output = FindAudioDevice(mSettings.mAudioOutputDevice);
  bool renamed = false;
  // The default's display name replaces the stored name, so the next save records the device
  // actually used.
  if (!input && mDefaultInputDevice) {
    input = mDefaultInputDevice;
    if (!mAudioInputDeviceIds.empty()) mSettings.mAudioInputDevice = AudioDeviceDisplayName(*input);
    renamed = true;
  }
  if (!output && mDefaultOutputDevice) {
    output = mDefaultOutputDevice;
    if (!mAudioOutputDeviceIds.empty()) mSettings.mAudioOutputDevice = AudioDeviceDisplayName(*output);
    renamed = true;
  }
  if (!input || !output) {
    // A fallback found for one direction is saved even though the stream does not start.
    if (renamed) SaveSettings();
    mShowMessage(kCheckSettings, kErrorCaption);
    return false;
  }
  // If the device offers no rate, SampleRateFor keeps the stored one, and rateChanged stays false.
  const std::uint32_t rate = SampleRateFor(*input, *output);
  const bool rateChanged = rate != mSettings.mSampleRate;
  mSettings.mSampleRate = rate;
  if (renamed || rateChanged) SaveSettings();
  if (StartAudio(*input, *output, mSettings.mSampleRate, mSettings.mBufferSize)) return true;
  mShowMessage(kCheckSettings, kErrorCaption);
  return false;
}

std::uint32_t StandaloneHost::SampleRateFor(std::uint32_t inputDevice, std::uint32_t outputDevice) const {
  const AudioDeviceInfo* output = AudioDevice(outputDevice);
  if (!output) return mSettings.mSampleRate;
  // A plug-in without inputs only needs the output's rates, so the output stands in for the input.
  const AudioDeviceInfo* input = mPlug->NInputChannels() > 0 ? AudioDevice(inputDevice) : output;
  if (!input) return mSettings.mSampleRate;
  return NearestSampleRate(mSettings.mSampleRate, CommonSampleRates(input->sampleRates, output->sampleRates));
}

bool StandaloneHost::StartAudio(std::uint32_t inputDevice, std::uint32_t outputDevice, std::uint32_t sampleRate,
                                std::uint32_t bufferFrames) {
  // A running stream is faded out and closed first, so only one stream is ever open.
  CloseAudio();
  if (!mAudio) return false;
  const auto nIn = static_cast<std::uint32_t>(mPlug->NInputChannels());
  const auto nOut = static_cast<std::uint32_t>(mPlug->NOutputChannels());
  const AudioStreamRequest request{outputDevice, nOut, inputDevice, nIn, sampleRate};
  // These are reset before the stream opens, so its first callback sees a fresh stream. A zero
  // callback count makes that callback fade in.
  mBufferFrames = bufferFrames;
  mBlockPosition = 0;
  mCallbacksSinceStart = 0;
  mStreamSampleRate = sampleRate;
  mAudioEnding.store(false, std::memory_order_relaxed);
  mAudioDone.store(false, std::memory_order_relaxed);
  mStreamEnded.store(false, std::memory_order_relaxed);
  // RenderAudio never hands the plug-in more than kBlockFrames at once.
  mPlug->PrepareProcessing(mStreamSampleRate, static_cast<int>(kBlockFrames));
  // The pointer arrays are sized here, so the callback only fills them and never allocates.
  mInputPointers.assign(nIn, nullptr);
  mOutputPointers.assign(nOut, nullptr);
  // On failure mRunningSettings keeps the settings of the last stream that started.
  if (!mAudio->OpenStream(request, mBufferFrames, &AudioCallback, &StreamEndCallback, this)) return false;
  if (!mAudio->StartStream()) return false;
  mRunningSettings = mSettings;
  return true;
}

void StandaloneHost::CloseAudio() {
  if (!mAudio || !mAudio->IsStreamOpen()) return;
  if (mAudio->IsStreamRunning()) {
    // This release store pairs with the callback's acquire load.
    mAudioEnding.store(true, std::memory_order_release);
    // A driver that stopped calling back (a device gone, a server killed) must not hang the close.
    const auto deadline = std::chrono::steady_clock::now() + FadeOutWaitLimit(mBufferFrames, mStreamSampleRate);
    // The loop ends when the callback has faded out, when the stream has ended on its own, or when
    // the deadline passes.
    while (!mAudioDone.load(std::memory_order_acquire) && !mStreamEnded.load(std::memory_order_acquire) &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(kFadeOutPoll);
    mAudio->AbortStream();
  }
  mAudio->CloseStream();
  mStreamEnded.store(false, std::memory_order_relaxed);  // no report of a closed stream arrives
}

bool StandaloneHost::IsAudioRunning() const {
  return mAudio && mAudio->IsStreamRunning() && !mStreamEnded.load(std::memory_order_acquire);
}

void StandaloneHost::StreamEndCallback(void* userData) noexcept {
  auto* host = static_cast<StandaloneHost*>(userData);
  // The exchange lets only the first end report post a task. Without a post function the flag
  // stays set, so IsAudioRunning reports false.
  if (host->mStreamEnded.exchange(true, std::memory_order_acq_rel) || !host->mPost) return;
  try {
    // The weak pointer makes a task that runs after the host is gone do nothing.
    host->mPost([self = std::weak_ptr<StandaloneHost*>(host->mSelf)] {
      if (const std::shared_ptr<StandaloneHost*> alive = self.lock()) (*alive)->HandleStreamEnd();
    });
  } catch (...) {  // out of memory: the next call that touches the stream finds it ended
  }
}

void StandaloneHost::HandleStreamEnd() {
  // A close between the report and this task has already cleared the flag (CloseAudio), so there
  // is no warning then.
  if (!mStreamEnded.load(std::memory_order_acquire)) return;
  CloseAudio();
  mStreamEnded.store(false, std::memory_order_relaxed);
  mShowMessage(kCheckSettings, kErrorCaption);
}

int StandaloneHost::AudioCallback(void* output, void* input, unsigned int nFrames, double /*streamTime*/,
                                  unsigned int /*status*/, void* userData) noexcept {
  return static_cast<StandaloneHost*>(userData)->RenderAudio(static_cast<double*>(output),
                                                             static_cast<double*>(input), nFrames);
}

int StandaloneHost::RenderAudio(double* output, double* input, std::uint32_t n) noexcept {
  // A null buffer counts as zero channels, which also makes the silence fill below write nothing.
  const int nIn = input ? static_cast<int>(mInputPointers.size()) : 0;
  const int nOut = output ? static_cast<int>(mOutputPointers.size()) : 0;
  const bool ended = mStreamEnded.load(std::memory_order_relaxed);
  // After the end or a finished fade-out, the output is silent. An ended stream asks the driver to
  // abort.
  if (ended || mAudioDone.load(std::memory_order_relaxed)) {
    std::fill_n(output, static_cast<std::size_t>(nOut) * n, 0.0);
    return ended ? kStreamAbort : kStreamGoOn;
  }
  const bool ending = mAudioEnding.load(std::memory_order_acquire);  // read once: the fade and the end agree
  // The first callback fades in and the ending one fades out. Input is faded before processing and
  // output after it.
  const bool fade = mCallbacksSinceStart == 0 || ending;
  if (fade) ApplyLinearFade(input, nIn, n, ending);
  // Splits the buffer at kBlockFrames boundaries. For example, if kBlockFrames were 64, with
  // position 50 and n = 100 the pieces are 14, 64 and 22 frames, and the position ends at 22.
  for (std::uint32_t frame = 0; frame < n;) {
    const std::uint32_t length = std::min(kBlockFrames - mBlockPosition, n - frame);
    // The buffers are non-interleaved: channel c starts at c * n.
    for (int c = 0; c < nIn; ++c) mInputPointers[static_cast<std::size_t>(c)] = input + static_cast<std::size_t>(c) * n + frame;
    for (int c = 0; c < nOut; ++c) mOutputPointers[static_cast<std::size_t>(c)] = output + static_cast<std::size_t>(c) * n + frame;
    mPlug->ProcessFromHost(nIn > 0 ? mInputPointers.data() : nullptr, nOut > 0 ? mOutputPointers.data() : nullptr,
                           static_cast<int>(length));
    frame += length;
    mBlockPosition = (mBlockPosition + length) % kBlockFrames;
  }
  if (fade) ApplyLinearFade(output, nOut, n, ending);
  // This release store ends CloseAudio's wait.
  if (ending) mAudioDone.store(true, std::memory_order_release);
  mCallbacksSinceStart = 1;
  return kStreamGoOn;
}
