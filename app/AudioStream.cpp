/*
 * Runs one driver stream that feeds the plug-in in fixed blocks, and closes it without ever
 * hanging the user-interface thread. Start prepares the plug-in, opens the stream with a Link as
 * user data and starts a watchdog; the library's threads reach the stream only through the Link's
 * Enter and Leave. Close raises mEnding, waits for Render to play one faded buffer and set mDone,
 * then runs abort and close under CallWithin. If that times out, the Link is cut and kept
 * unreleased together with the driver, so late callbacks back out and abort.
 */
#include "AudioStream.h"

#include <algorithm>
#include <thread>

#include "AudioErrorText.h"
#include "AudioFade.h"
#include "BoundedCall.h"
#include "KeepUnreleased.h"
#include "StreamWatchdog.h"

namespace {

// The interval at which the close's fade-out wait checks mDone and mEnded.
constexpr auto kFadeOutPoll = std::chrono::milliseconds(10);

}  // namespace

// What the library's threads reach of one open stream: its callbacks' user data. A stream
// left behind is cut off from it, and the link stays with the library's object for good.
class AudioStream::Link {
 public:
  Link(AudioStream& stream, std::uint32_t outputChannels) : mStream(stream), mOutputChannels(outputChannels) {}

  // A library thread enters the stream; false, and not entered, once it is cut off.
  bool Enter() noexcept {
    // A thread counts itself in before it checks mCut, so any thread that sees mCut false is
    // already counted and Cut waits for it.
    mInside.fetch_add(1);
    if (!mCut.load()) return true;
    mInside.fetch_sub(1);
    return false;
  }
  void Leave() noexcept { mInside.fetch_sub(1); }
  // Cuts the stream off once no library thread is inside (they never wait in there).
  void Cut() noexcept {
    // After this store, new callers back out; the loop then waits only for the threads already
    // counted in.
    mCut.store(true);
    while (mInside.load() > 0) std::this_thread::yield();
  }

  AudioStream& Stream() const { return mStream; }
  std::uint32_t OutputChannels() const { return mOutputChannels; }
  // Counts a callback: the audio thread's one store for the watchdog.
  void CountCallback() noexcept {
    // A plain load and store is enough because only the audio thread writes this count; the
    // watchdog only reads it.
    mCallbacks.store(mCallbacks.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
  }
  const std::atomic<std::uint32_t>& Callbacks() const { return mCallbacks; }

 private:
  AudioStream& mStream;
  const std::uint32_t mOutputChannels;
  std::atomic<std::uint32_t> mCallbacks{0};
  std::atomic<int> mInside{0};  // library threads in the stream's callbacks
  std::atomic<bool> mCut{false};
};

AudioStream::AudioStream(iplug::IPlugAPP& plug) : mPlug(plug) {}

AudioStream::~AudioStream() { CloseStream(); }

void AudioStream::SetDriver(std::unique_ptr<IAudioBackend> driver, DriverMaker remake) {
  CloseStream();
  mDriver = std::move(driver);
  mRemake = std::move(remake);
}

bool AudioStream::Start(std::uint32_t inputDevice, std::uint32_t outputDevice, std::uint32_t sampleRate,
                        std::uint32_t bufferFrames) {
  // Kept because Close may swap in a remade object, and the caller's device ids belonged to the
  // old one.
  const IAudioBackend* const driver = mDriver.get();
  Close();
  if (!mDriver || mDriver.get() != driver) return false;
  const auto nIn = static_cast<std::uint32_t>(mPlug.NInputChannels());
  const auto nOut = static_cast<std::uint32_t>(mPlug.NOutputChannels());
  // These are reset while no stream is open, so the first callback starts at block position 0 and
  // fades in.
  mBufferFrames = bufferFrames;
  mBlockPosition = 0;
  mCallbacksSinceStart = 0;
  mSampleRate = sampleRate;
  mEnding.store(false, std::memory_order_relaxed);
  mDone.store(false, std::memory_order_relaxed);
  mEnded.store(false, std::memory_order_relaxed);
  mPlug.PrepareProcessing(mSampleRate, static_cast<int>(kBlockFrames));
  // This is read after PrepareProcessing because the latency depends on that reset.
  const auto latency = static_cast<std::uint32_t>(mPlug.GetPlugin().GetLatency());  // the reset's
  const AudioStreamRequest request{outputDevice, nOut, inputDevice, nIn, sampleRate, latency};
  // The pointer lists are sized here, on the user-interface thread, so that Render never
  // allocates.
  mInputPointers.assign(nIn, nullptr);
  mOutputPointers.assign(nOut, nullptr);
  // Each stream gets a fresh Link, and OpenStream hands its address to both callbacks.
  mLink = std::make_unique<Link>(*this, nOut);
  if (!mDriver->OpenStream(request, mBufferFrames, &Callback, &EndCallback, mLink.get())) {
    // When the open fails, no stream holds the link, so it can be freed at once.
    mLink.reset();
    return false;
  }
  if (!mDriver->StartStream()) {
    // Close also handles a close that hangs, so a failed start can leave a remade driver or none
    // at all.
    Close();
    return false;
  }
  // The watchdog starts only once the stream runs, and it reports an end through the same Link the
  // library uses.
  mWatchdog = std::make_unique<StreamWatchdog>(mLink->Callbacks(), [link = mLink.get()] { EndCallback(link); });
  return true;
}

void AudioStream::Close() {
  // Only a left-behind driver is replaced; without a remake function mDriver stays null.
  if (!CloseStream() && mRemake) mDriver = mRemake();
}

bool AudioStream::CloseStream() {
  // The watchdog is destroyed while the link it reports through still exists.
  mWatchdog.reset();
  if (!mDriver || !mDriver->IsStreamOpen()) {
    mLink.reset();
    return true;
  }
  // Read once, because this one value decides both the fade-out wait and whether AbortStream is
  // called.
  const bool running = mDriver->IsStreamRunning();
  if (running) {
    // Render reads this flag, fades its next buffer out and then sets mDone.
    mEnding.store(true, std::memory_order_release);
    // A driver that stopped calling back (a device gone, a server killed) must not hang the close.
    const auto deadline = std::chrono::steady_clock::now() + FadeOutWaitLimit(mBufferFrames, mSampleRate);
    // mEnded also ends the wait, because a stream that ended on its own will not call back again.
    while (!mDone.load(std::memory_order_acquire) && !mEnded.load(std::memory_order_acquire) &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(kFadeOutPoll);
  }
  // The raw pointer goes to the call's thread; if that thread outlives the wait, the object is
  // kept unreleased below, so the pointer stays valid.
  IAudioBackend* const driver = mDriver.get();
  const bool closed = CallWithin(kCloseLimit, [driver, running] {
    if (running) driver->AbortStream();
    driver->CloseStream();
  });
  if (!closed) {
    PrintAudioError("the audio library did not close its stream in time: its object is left as it is");
    if (mLink) {
      // Cut waits for the callbacks already inside; later ones back out, so none of them touches
      // this AudioStream again.
      mLink->Cut();
      // The library still holds the link's address as user data, so the link is never freed.
      KeepUnreleased(mLink.release());
    }
    KeepUnreleased(mDriver.release());
  }
  mLink.reset();
  // An end report that arrived during the fade-out wait must not make the next stream look ended.
  mEnded.store(false, std::memory_order_relaxed);  // no report of a closed stream arrives
  return closed;
}

bool AudioStream::IsRunning() const {
  // mEnded covers a library that still reports its stream as running after the stream has ended on
  // its own.
  return mDriver && mDriver->IsStreamRunning() && !mEnded.load(std::memory_order_acquire);
}

void AudioStream::EndCallback(void* userData) noexcept {
  auto* link = static_cast<Link*>(userData);
  // A cut link means the stream was left behind, and the AudioStream may already be gone.
  if (!link->Enter()) return;
  link->Stream().MarkEnded();
  link->Leave();
}

void AudioStream::MarkEnded() noexcept {
  // The exchange lets only the first report go on to post; later reports, and any report when no
  // post function is set, stop here.
  if (mEnded.exchange(true, std::memory_order_acq_rel) || !mPost) return;
  try {
    // The task holds mSelf weakly, so it runs HandleEnd only while this AudioStream still exists.
    mPost([self = std::weak_ptr<AudioStream*>(mSelf)] {
      if (const std::shared_ptr<AudioStream*> alive = self.lock()) (*alive)->HandleEnd();
    });
  } catch (...) {  // out of memory: the next call that touches the stream finds it ended
  }
}

void AudioStream::HandleEnd() {
  // A Close that ran between the post and this task cleared mEnded, so a stale task does nothing.
  if (!mEnded.load(std::memory_order_acquire)) return;
  Close();
  // Close returns early without touching mEnded when no stream was open, so the flag is cleared
  // here as well.
  mEnded.store(false, std::memory_order_relaxed);
  if (mOnEnded) mOnEnded();
}

int AudioStream::Callback(void* output, void* input, unsigned int nFrames, double /*streamTime*/,
                          unsigned int /*status*/, void* userData) noexcept {
  auto* link = static_cast<Link*>(userData);
  if (!link->Enter()) {
    // The AudioStream may be gone, so the silence is sized from the channel count kept in the
    // link.
    if (output) std::fill_n(static_cast<double*>(output), std::size_t{link->OutputChannels()} * nFrames, 0.0);
    return kStreamAbort;
  }
  const int result = link->Stream().Render(static_cast<double*>(output), static_cast<double*>(input), nFrames);
  // Counted after rendering, so the watchdog sees the count stop growing once callbacks stop.
  link->CountCallback();
  link->Leave();
  return result;
}

int AudioStream::Render(double* output, double* input, std::uint32_t n) noexcept {
  // A null buffer counts as zero channels, so the fills and loops below skip it.
  const int nIn = input ? static_cast<int>(mInputPointers.size()) : 0;
  const int nOut = output ? static_cast<int>(mOutputPointers.size()) : 0;
  const bool ended = mEnded.load(std::memory_order_relaxed);
  // After the faded-out buffer (mDone), callbacks output silence but keep going; after an end on
  // its own they ask the library to stop.
  if (ended || mDone.load(std::memory_order_relaxed)) {
    std::fill_n(output, static_cast<std::size_t>(nOut) * n, 0.0);
    return ended ? kStreamAbort : kStreamGoOn;
  }
  const bool ending = mEnding.load(std::memory_order_acquire);  // read once: the fade and the end agree
  // Only the first callback fades in, and the first one that sees mEnding fades out; the input is
  // faded before processing and the output after it.
  const bool fade = mCallbacksSinceStart == 0 || ending;
  if (fade) ApplyLinearFade(input, nIn, n, ending);
  for (std::uint32_t frame = 0; frame < n;) {
    // With mBlockPosition at 40 and 100 frames, the calls get 24 frames to finish the 64-frame
    // block, then 64, then 12.
    const std::uint32_t length = std::min(kBlockFrames - mBlockPosition, n - frame);
    for (std::size_t c = 0; c < static_cast<std::size_t>(nIn); ++c) mInputPointers[c] = input + c * n + frame;
    for (std::size_t c = 0; c < static_cast<std::size_t>(nOut); ++c) mOutputPointers[c] = output + c * n + frame;
    mPlug.ProcessFromHost(nIn > 0 ? mInputPointers.data() : nullptr, nOut > 0 ? mOutputPointers.data() : nullptr,
                          static_cast<int>(length));
    frame += length;
    // Keeps block boundaries on the 64-frame grid across callbacks whose sizes are not multiples
    // of 64.
    mBlockPosition = (mBlockPosition + length) % kBlockFrames;
  }
  if (fade) ApplyLinearFade(output, nOut, n, ending);
  // The release store orders this buffer's processing before the close's acquire load sees mDone.
  if (ending) mDone.store(true, std::memory_order_release);
  mCallbacksSinceStart = 1;
  return kStreamGoOn;
}
