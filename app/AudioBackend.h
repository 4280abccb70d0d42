#pragma once
// One audio driver object as the standalone host uses it (RtAudio or JACK in the program, a
// fake in tests): its device list and one stream at a time. Implementations never throw:
// failures are results, and the library's messages go to the standard error stream.
// Threads: user-interface thread, but for AbortStream and CloseStream, which the stream runs on
// a thread of its own while the user-interface thread waits (for a while only: an object
// whose abort or close does not return in time is never touched again); the stream callback
// runs on the audio thread, the end report on whichever thread the library notices the end.
// Rates in Hz, sizes in frames.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct AudioDeviceInfo {
  std::string name;
  std::uint32_t inputChannels = 0;
  std::uint32_t outputChannels = 0;
  bool isDefaultInput = false;
  bool isDefaultOutput = false;
  std::vector<std::uint32_t> sampleRates;
};

// The stream callback, shaped like RtAudio's: non-interleaved 64-bit float buffers (channel c
// of a callback of n frames starts at sample c x n); input is null for an output-only
// stream. The status holds the library's over- and underflow flags (0 where it has none).
// Returns kStreamGoOn, or kStreamAbort to be called no more: the stream stops at once.
using AudioStreamCallback = int (*)(void* output, void* input, unsigned int nFrames, double streamTime,
                                    unsigned int status, void* userData);
constexpr int kStreamGoOn = 0;
constexpr int kStreamAbort = 2;  // RtAudio's value for a stop without draining

// Reports that the open stream has ended on its own and will not run again: its sound server
// or device went away, or the library gave it up after an error. Any thread but the one
// that calls the backend; may come more than once; never after CloseStream has returned.
using AudioStreamEndCallback = void (*)(void* userData) noexcept;

// A duplex stream on the first channels of each device; no input when inputChannels is 0.
struct AudioStreamRequest {
  std::uint32_t outputDevice = 0;
  std::uint32_t outputChannels = 0;
  std::uint32_t inputDevice = 0;
  std::uint32_t inputChannels = 0;
  std::uint32_t sampleRate = 0;
  // How late the callback's output follows its input (the plug-in's latency), for a driver
  // that reports it to its sound server; the others ignore it.
  std::uint32_t latencyFrames = 0;
};

class IAudioBackend {
 public:
  virtual ~IAudioBackend() = default;

  // The ids of the driver's devices, in its order; empty when it cannot tell.
  virtual std::vector<std::uint32_t> DeviceIds() = 0;
  // Empty when the device cannot be probed.
  virtual std::optional<AudioDeviceInfo> DeviceInfo(std::uint32_t id) = 0;

  // Opens the stream with the driver's choice of buffer count. bufferFrames holds the size
  // asked for and receives the size the driver chose. Both callbacks get userData. False
  // when no stream opened.
  virtual bool OpenStream(const AudioStreamRequest& request, std::uint32_t& bufferFrames,
                          AudioStreamCallback callback, AudioStreamEndCallback ended, void* userData) = 0;
  // False when the stream is not running afterwards.
  virtual bool StartStream() = 0;
  // Stops at once, without playing out what is buffered.
  virtual void AbortStream() = 0;
  virtual void CloseStream() = 0;
  virtual bool IsStreamOpen() = 0;
  // False also once the stream has ended on its own or its callback asked to abort.
  virtual bool IsStreamRunning() = 0;
};
