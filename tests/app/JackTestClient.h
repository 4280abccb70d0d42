#pragma once
// A JACK client of the device tests: plays a sine on its output ports and records its first
// input port, both on JACK's process thread and both on the server's frame clock: the sine's
// phase is that of the frame time, and a recorded sample sits at its frame time minus the
// frame time of the client's first cycle (cycles the client missed stay NaN).
#include <jack/jack.h>

#include <array>
#include <atomic>
#include <string>
#include <vector>

namespace orveltest {

class JackTestClient {
 public:
  // A client with nOutputs ports "out_1"... playing amplitude x sin(2 pi frequency t) (t the
  // frame time in seconds), and nInputs ports "in_1"... of which the first is recorded (up
  // to recordFrames frames).
  JackTestClient(const std::string& name, int nOutputs, int nInputs, double frequency, double amplitude,
                 std::size_t recordFrames);
  ~JackTestClient();
  JackTestClient(const JackTestClient&) = delete;
  JackTestClient& operator=(const JackTestClient&) = delete;

  bool Active() const { return mActive; }
  // The full names of the server's ports whose names match the pattern, with the flags.
  std::vector<std::string> Ports(const std::string& pattern, unsigned long flags) const;
  bool Connect(const std::string& source, const std::string& destination) const;
  bool Disconnect(const std::string& source, const std::string& destination) const;

  // The server's frame time of this client's first cycle.
  jack_nframes_t FirstFrameTime() const { return mFirstFrameTime.load(std::memory_order_acquire); }
  // The sine's phase step in radians per frame.
  double PhaseStep() const { return mPhaseStep; }
  // Frames recorded so far; the samples up to it can be read.
  std::size_t Recorded() const { return mRecorded.load(std::memory_order_acquire); }
  const std::vector<float>& Recording() const { return mRecording; }
  // The frame times at which the server reported an xrun (the first 256).
  std::vector<jack_nframes_t> Xruns() const;

 private:
  static int Process(jack_nframes_t frames, void* self) noexcept;
  static int OnXrun(void* self) noexcept;

  jack_client_t* mClient = nullptr;
  std::vector<jack_port_t*> mOutputs, mInputs;
  double mPhaseStep = 0.0;  // radians per frame
  double mAmplitude = 0.0;
  std::atomic<jack_nframes_t> mFirstFrameTime{0};
  std::atomic<bool> mStarted{false};
  std::vector<float> mRecording;
  std::atomic<std::size_t> mRecorded{0};
  std::array<std::atomic<jack_nframes_t>, 256> mXruns{};
  std::atomic<std::size_t> mXrunCount{0};
  bool mActive = false;
};

}  // namespace orveltest
