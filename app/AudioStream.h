#pragma once
// The standalone host's audio: one driver object and its stream, which feeds the plug-in
// (through the framework's standalone face) in blocks on a grid of kBlockFrames frames. The
// first callback of a stream fades in, the one after a close request fades out, later ones
// are silent. A stream that ends on its own (its sound server or device went away, said by
// the library or noticed by the watchdog when its callbacks stop: StreamWatchdog.h) is
// closed on the user-interface thread, once, and reported there. A close never hangs on the
// library: the fade-out wait is bounded, and an abort and close that do not return within
// kCloseLimit leave the library's object behind for good (it is never released or touched
// again, and its late callbacks reach nothing) for a new one of the same kind.
//
// Threads: everything here runs on the user-interface thread except Callback (the audio
// thread) and EndCallback (whichever thread the audio library notices a stream's end on, or
// the watchdog's). Three flags cross threads without a lock: mEnding (user interface to
// audio), mDone (audio to user interface) and mEnded (the library's threads to audio and user
// interface). The block position, the callback count and the pointer lists belong to the
// audio thread while a stream is open. Rates in Hz, sizes in frames.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "AudioBackend.h"
#include "IPlugAPP.h"

class StreamWatchdog;

class AudioStream {
 public:
  static constexpr std::uint32_t kBlockFrames = 64;  // frames per plug-in call
  // How long a close waits for the library's abort and close to return.
  static constexpr std::chrono::milliseconds kCloseLimit{2000};

  // Queues a task to run on the user-interface thread soon, never at once; callable from any
  // thread. Without one, the end of a stream is noticed by the next call that touches it.
  using PostFunc = std::function<void(std::function<void()> task)>;

  // The plug-in must outlive the stream.
  explicit AudioStream(iplug::IPlugAPP& plug);
  // Closes the stream as Close does.
  ~AudioStream();
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;

  // Makes a driver object; null when the library fails.
  using DriverMaker = std::function<std::unique_ptr<IAudioBackend>()>;

  // Closes the stream, then takes the driver object over; null for none. remake makes another
  // object of the same kind, for a driver object left behind by a close (see Close); without
  // it no driver object follows one left behind.
  void SetDriver(std::unique_ptr<IAudioBackend> driver, DriverMaker remake = {});
  // Null without one.
  IAudioBackend* Driver() const { return mDriver.get(); }
  // Set before the first stream opens.
  void SetPostFunc(PostFunc post) { mPost = std::move(post); }
  // Runs on the user-interface thread once a stream that ended on its own has been closed.
  void SetEndFunc(std::function<void()> ended) { mOnEnded = std::move(ended); }

  // (Re)opens and starts a duplex stream of the plug-in's channel counts on the devices,
  // after preparing the plug-in for kBlockFrames blocks at the rate (the driver hears of the
  // latency the plug-in reports after that reset), and watches its callbacks. False without a
  // driver object, when the close of the stream before left the driver object behind (the
  // devices were the old object's), or when it did not start (the library's message is on the
  // standard error stream); a stream that opened but did not start is closed again.
  bool Start(std::uint32_t inputDevice, std::uint32_t outputDevice, std::uint32_t sampleRate,
             std::uint32_t bufferFrames);
  // Stops watching the stream, fades a running stream out (waiting for the audio thread's
  // last callback for three buffer times, at least 100 ms and at most 1 s; not at all for a
  // stream that has ended on its own), aborts and closes it. When the library's abort and
  // close have not returned within kCloseLimit, its object is left as it is, unreleased, the
  // stream's late callbacks reach nothing, and a new driver object takes its place (the one
  // SetDriver's remake makes; none without it). Nothing when no stream is open.
  void Close();
  // A stream is open, runs and has not ended on its own.
  bool IsRunning() const;
  // When the open stream has ended on its own: closes it and runs the end function, once for
  // that stream. The task that EndCallback posts runs it.
  void HandleEnd();
  // The buffer size the driver chose for the current stream.
  std::uint32_t BufferFrames() const { return mBufferFrames; }

  // The stream callback (audio thread), user data the stream's link (as OpenStream gave it):
  // the frames go to the plug-in in blocks, a block cut short where a callback ends. Returns
  // kStreamGoOn; once the stream has ended on its own or been left behind, outputs silence
  // and returns kStreamAbort, so that a library that would go on failing stops calling. Never
  // locks, waits, allocates or throws.
  static int Callback(void* output, void* input, unsigned int nFrames, double streamTime, unsigned int status,
                      void* userData) noexcept;
  // The report that the open stream has ended on its own (any thread), user data the stream's
  // link: marks it, and the first report of a stream posts HandleEnd to the user-interface
  // thread. Nothing for a stream left behind.
  static void EndCallback(void* userData) noexcept;

 private:
  class Link;

  // Closes the open stream as Close does; false when the driver object was left behind
  // (mDriver is null then).
  bool CloseStream();
  void MarkEnded() noexcept;
  int Render(double* output, double* input, std::uint32_t nFrames) noexcept;

  iplug::IPlugAPP& mPlug;
  std::unique_ptr<IAudioBackend> mDriver;
  DriverMaker mRemake;
  std::unique_ptr<Link> mLink;                // the open stream's
  std::unique_ptr<StreamWatchdog> mWatchdog;  // the running stream's
  double mSampleRate = 44100.0;
  std::uint32_t mCallbacksSinceStart = 0;  // saturates at 1
  std::uint32_t mBufferFrames = 512;
  std::uint32_t mBlockPosition = 0;  // frames of the current block handed over so far
  std::atomic<bool> mEnding{false};
  std::atomic<bool> mDone{false};
  std::atomic<bool> mEnded{false};  // the open stream has ended on its own
  std::vector<const double*> mInputPointers;
  std::vector<double*> mOutputPointers;
  PostFunc mPost;
  std::function<void()> mOnEnded;
  // Posted tasks hold it weakly: one that runs after the stream has gone does nothing.
  std::shared_ptr<AudioStream*> mSelf = std::make_shared<AudioStream*>(this);
};
