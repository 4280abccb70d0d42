#pragma once
// A JACK client of the device tests: plays a sine on its output ports and records its first
// input port, both on JACK's process thread and both on the server's frame clock: the sine's
// phase is that of the frame time, and a recorded sample sits at its frame time minus the
// frame time of the client's first cycle (cycles the client missed stay NaN).
#include <jack/jack.h>

#include <array>
#include <atomic>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orveltest {

// A port's latency range of one mode: min, max frames.
using LatencySpan = std::pair<jack_nframes_t, jack_nframes_t>;

// A source's sine as a recording heard it, fitted over a stretch of whole sine periods.
struct SineFit {
  double delay = 0.0;    // frames, within one sine period
  double rms = 0.0;
  double residue = 1.0;  // the share of the energy the fitted sine leaves
};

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
  // The server's rate in Hz.
  std::size_t SampleRate() const { return jack_get_sample_rate(mClient); }
  // The full names of the server's ports whose names match the pattern, with the flags.
  std::vector<std::string> Ports(const std::string& pattern, unsigned long flags) const;
  bool Connect(const std::string& source, const std::string& destination) const;
  bool Disconnect(const std::string& source, const std::string& destination) const;
  // The full names of the ports the port (a full name) is connected to.
  std::vector<std::string> Connections(const std::string& port) const;
  // The port's latency range of the mode, as the server last computed it; 0, 0 for no such port.
  LatencySpan Latency(const std::string& port, jack_latency_callback_mode_t mode) const;
  // What the ports of the client of that name report: the capture latency of each of its
  // outports, then the playback latency of each of its inports, in the server's port order.
  std::vector<LatencySpan> PassedLatencies(const std::string& client) const;

  // The server's frame time of this client's first cycle.
  jack_nframes_t FirstFrameTime() const { return mFirstFrameTime.load(std::memory_order_acquire); }
  // The sine's phase step in radians per frame.
  double PhaseStep() const { return mPhaseStep; }
  // Frames recorded so far; the samples up to it can be read.
  std::size_t Recorded() const { return mRecorded.load(std::memory_order_acquire); }
  const std::vector<float>& Recording() const { return mRecording; }
  // The frame times at which the server reported an xrun (the first 256).
  std::vector<jack_nframes_t> Xruns() const;

  // The fit of a sine of phaseStep radians per frame, on the server's frame clock (a source
  // client's), to the first stretch of `window` frames of the recording that ends at `from` or
  // later (in steps of a period) and is clean: heard whole, no xrun of the server near it and
  // a residue below maxResidue (a cycle some client missed without an xrun leaves a gap or a
  // repeat, which the residue shows). Waits for the recording; empty when it stopped for ten
  // seconds or ended without a clean stretch.
  std::optional<SineFit> FirstCleanSineFit(double phaseStep, std::size_t from, std::size_t window,
                                           double maxResidue) const;

 private:
  SineFit FitSine(double phaseStep, std::size_t end, std::size_t window) const;
  bool Clean(double phaseStep, std::size_t end, std::size_t window, double maxResidue) const;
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

// A sine of the frequency and amplitude through the client of that name with two inports
// and two outports (such as "RtApiJack"): a source client plays it into the inports and a
// sink client records the outports for ten seconds, in place of whatever they were connected
// to, as a JACK user wires them by hand. The fit of the first clean five sine periods after
// settleFrames (FirstCleanSineFit); empty, with the reason in why, when none came.
std::optional<SineFit> SineThroughClient(const std::string& client, double frequency, double amplitude,
                                         std::size_t settleFrames, std::string& why);

}  // namespace orveltest
