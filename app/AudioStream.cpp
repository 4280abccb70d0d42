#include "AudioStream.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "AudioFade.h"

namespace {

constexpr auto kFadeOutPoll = std::chrono::milliseconds(10);

}  // namespace

AudioStream::AudioStream(iplug::IPlugAPP& plug) : mPlug(plug) {}

AudioStream::~AudioStream() { Close(); }

void AudioStream::SetDriver(std::unique_ptr<IAudioBackend> driver) {
  Close();
  mDriver = std::move(driver);
}

bool AudioStream::Start(std::uint32_t inputDevice, std::uint32_t outputDevice, std::uint32_t sampleRate,
                        std::uint32_t bufferFrames) {
  Close();
  if (!mDriver) return false;
  const auto nIn = static_cast<std::uint32_t>(mPlug.NInputChannels());
  const auto nOut = static_cast<std::uint32_t>(mPlug.NOutputChannels());
  mBufferFrames = bufferFrames;
  mBlockPosition = 0;
  mCallbacksSinceStart = 0;
  mSampleRate = sampleRate;
  mEnding.store(false, std::memory_order_relaxed);
  mDone.store(false, std::memory_order_relaxed);
  mEnded.store(false, std::memory_order_relaxed);
  mPlug.PrepareProcessing(mSampleRate, static_cast<int>(kBlockFrames));
  const auto latency = static_cast<std::uint32_t>(mPlug.GetPlugin().GetLatency());  // the reset's
  const AudioStreamRequest request{outputDevice, nOut, inputDevice, nIn, sampleRate, latency};
  mInputPointers.assign(nIn, nullptr);
  mOutputPointers.assign(nOut, nullptr);
  if (!mDriver->OpenStream(request, mBufferFrames, &Callback, &EndCallback, this)) return false;
  return mDriver->StartStream();
}

void AudioStream::Close() {
  if (!mDriver || !mDriver->IsStreamOpen()) return;
  if (mDriver->IsStreamRunning()) {
    mEnding.store(true, std::memory_order_release);
    // A driver that stopped calling back (a device gone, a server killed) must not hang the close.
    const auto deadline = std::chrono::steady_clock::now() + FadeOutWaitLimit(mBufferFrames, mSampleRate);
    while (!mDone.load(std::memory_order_acquire) && !mEnded.load(std::memory_order_acquire) &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(kFadeOutPoll);
    mDriver->AbortStream();
  }
  mDriver->CloseStream();
  mEnded.store(false, std::memory_order_relaxed);  // no report of a closed stream arrives
}

bool AudioStream::IsRunning() const {
  return mDriver && mDriver->IsStreamRunning() && !mEnded.load(std::memory_order_acquire);
}

void AudioStream::EndCallback(void* userData) noexcept {
  auto* stream = static_cast<AudioStream*>(userData);
  if (stream->mEnded.exchange(true, std::memory_order_acq_rel) || !stream->mPost) return;
  try {
    stream->mPost([self = std::weak_ptr<AudioStream*>(stream->mSelf)] {
      if (const std::shared_ptr<AudioStream*> alive = self.lock()) (*alive)->HandleEnd();
    });
  } catch (...) {  // out of memory: the next call that touches the stream finds it ended
  }
}

void AudioStream::HandleEnd() {
  if (!mEnded.load(std::memory_order_acquire)) return;
  Close();
  mEnded.store(false, std::memory_order_relaxed);
  if (mOnEnded) mOnEnded();
}

int AudioStream::Callback(void* output, void* input, unsigned int nFrames, double /*streamTime*/,
                          unsigned int /*status*/, void* userData) noexcept {
  return static_cast<AudioStream*>(userData)->Render(static_cast<double*>(output), static_cast<double*>(input),
                                                     nFrames);
}

int AudioStream::Render(double* output, double* input, std::uint32_t n) noexcept {
  const int nIn = input ? static_cast<int>(mInputPointers.size()) : 0;
  const int nOut = output ? static_cast<int>(mOutputPointers.size()) : 0;
  const bool ended = mEnded.load(std::memory_order_relaxed);
  if (ended || mDone.load(std::memory_order_relaxed)) {
    std::fill_n(output, static_cast<std::size_t>(nOut) * n, 0.0);
    return ended ? kStreamAbort : kStreamGoOn;
  }
  const bool ending = mEnding.load(std::memory_order_acquire);  // read once: the fade and the end agree
  const bool fade = mCallbacksSinceStart == 0 || ending;
  if (fade) ApplyLinearFade(input, nIn, n, ending);
  for (std::uint32_t frame = 0; frame < n;) {
    const std::uint32_t length = std::min(kBlockFrames - mBlockPosition, n - frame);
    for (std::size_t c = 0; c < static_cast<std::size_t>(nIn); ++c) mInputPointers[c] = input + c * n + frame;
    for (std::size_t c = 0; c < static_cast<std::size_t>(nOut); ++c) mOutputPointers[c] = output + c * n + frame;
    mPlug.ProcessFromHost(nIn > 0 ? mInputPointers.data() : nullptr, nOut > 0 ? mOutputPointers.data() : nullptr,
                          static_cast<int>(length));
    frame += length;
    mBlockPosition = (mBlockPosition + length) % kBlockFrames;
  }
  if (fade) ApplyLinearFade(output, nOut, n, ending);
  if (ending) mDone.store(true, std::memory_order_release);
  mCallbacksSinceStart = 1;
  return kStreamGoOn;
}
