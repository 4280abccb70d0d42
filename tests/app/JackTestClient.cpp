/*
 * Runs a JACK test client that plays a sine on its output ports and records its first input port,
 * both on JACK's process thread, so a test thread can measure what another client did to the
 * signal. The constructor opens the client and registers its ports, and it sets callbacks and
 * activates only when every port registered. Process and OnXrun publish their progress through
 * release stores (mRecorded, mXrunCount), which Recorded and Xruns read with acquire.
 * FirstCleanSineFit polls Recorded, vets each candidate window with Clean and fits it with
 * FitSine. SineThroughClient wires a source and a sink around another client's ports and returns
 * that fit.
 */
#include "JackTestClient.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <thread>

namespace orveltest {

JackTestClient::JackTestClient(const std::string& name, int nOutputs, int nInputs, double frequency,
                               double amplitude, std::size_t recordFrames)
    : mAmplitude(amplitude), mRecording(recordFrames, std::numeric_limits<float>::quiet_NaN()) {
  // With JackNoStartServer, opening fails instead of starting a server; a null client leaves
  // mActive false, which is how Active reports it.
  mClient = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
  if (!mClient) return;
  // Example: 1000 Hz at 48000 Hz gives 2π·1000/48000 ≈ 0.1309 radians per frame, a sine period of
  // 48 frames.
  mPhaseStep = 2.0 * std::numbers::pi * frequency / jack_get_sample_rate(mClient);
  for (int i = 1; i <= nOutputs; ++i)
    mOutputs.push_back(jack_port_register(mClient, ("out_" + std::to_string(i)).c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                          JackPortIsOutput, 0));
  for (int i = 1; i <= nInputs; ++i)
    mInputs.push_back(jack_port_register(mClient, ("in_" + std::to_string(i)).c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                         JackPortIsInput, 0));
  // A port that failed to register is null; then the client stays inactive with no callbacks set,
  // since they must be set before jack_activate.
  if (std::ranges::count(mOutputs, nullptr) + std::ranges::count(mInputs, nullptr) > 0) return;
  jack_set_process_callback(mClient, &Process, this);
  jack_set_xrun_callback(mClient, &OnXrun, this);
  mActive = jack_activate(mClient) == 0;
}

JackTestClient::~JackTestClient() {
  // Closed whether or not it activated, so the callbacks stop before the members they touch are
  // destroyed.
  if (mClient) jack_client_close(mClient);
}

std::vector<std::string> JackTestClient::Ports(const std::string& pattern, unsigned long flags) const {
  std::vector<std::string> names;
  // The returned array is null-terminated, or null when nothing matches; the names are copied
  // before jack_free releases it.
  if (const char** ports = jack_get_ports(mClient, pattern.c_str(), JACK_DEFAULT_AUDIO_TYPE, flags)) {
    for (const char** port = ports; *port; ++port) names.emplace_back(*port);
    jack_free(ports);
  }
  return names;
}

bool JackTestClient::Connect(const std::string& source, const std::string& destination) const {
  return jack_connect(mClient, source.c_str(), destination.c_str()) == 0;
}

bool JackTestClient::Disconnect(const std::string& source, const std::string& destination) const {
  return jack_disconnect(mClient, source.c_str(), destination.c_str()) == 0;
}

std::vector<std::string> JackTestClient::Connections(const std::string& port) const {
  std::vector<std::string> names;
  jack_port_t* found = jack_port_by_name(mClient, port.c_str());
  if (!found) return names;
  if (const char** connections = jack_port_get_all_connections(mClient, found)) {
    for (const char** name = connections; *name; ++name) names.emplace_back(*name);
    jack_free(connections);
  }
  return names;
}

LatencySpan JackTestClient::Latency(const std::string& port, jack_latency_callback_mode_t mode) const {
  jack_port_t* found = jack_port_by_name(mClient, port.c_str());
  if (!found) return {0, 0};
  jack_latency_range_t range{};
  jack_port_get_latency_range(found, mode, &range);
  // Copied into locals so the pair's constructor, which takes references, is never handed the
  // packed members.
  const jack_nframes_t min = range.min, max = range.max;  // the struct is packed
  return {min, max};
}

std::vector<LatencySpan> JackTestClient::PassedLatencies(const std::string& client) const {
  std::vector<LatencySpan> spans;
  // Outports carry the capture latency and inports the playback latency; all outports are listed
  // before any inport.
  for (const std::string& port : Ports("^" + client + ":", JackPortIsOutput))
    spans.push_back(Latency(port, JackCaptureLatency));
  for (const std::string& port : Ports("^" + client + ":", JackPortIsInput))
    spans.push_back(Latency(port, JackPlaybackLatency));
  return spans;
}

std::vector<jack_nframes_t> JackTestClient::Xruns() const {
  std::vector<jack_nframes_t> times;
  // mXrunCount never exceeds 256, since OnXrun stops counting there; the acquire pairs with
  // OnXrun's release, so the first count slots are written.
  const std::size_t count = std::min(mXrunCount.load(std::memory_order_acquire), mXruns.size());
  for (std::size_t i = 0; i < count; ++i) times.push_back(mXruns[i].load(std::memory_order_relaxed));
  return times;
}

int JackTestClient::OnXrun(void* self) noexcept {
  auto* client = static_cast<JackTestClient*>(self);
  // Only this callback writes the count, so a plain load and store suffice; xruns past the 256th
  // are dropped.
  const std::size_t index = client->mXrunCount.load(std::memory_order_relaxed);
  if (index < client->mXruns.size()) {
    client->mXruns[index].store(jack_frame_time(client->mClient), std::memory_order_relaxed);
    client->mXrunCount.store(index + 1, std::memory_order_release);
  }
  return 0;
}

int JackTestClient::Process(jack_nframes_t frames, void* self) noexcept {
  auto* client = static_cast<JackTestClient*>(self);
  // The frame time of this cycle's first frame; sample i uses now + i, so the phase follows the
  // server clock even across missed cycles.
  const jack_nframes_t now = jack_last_frame_time(client->mClient);
  // Only the first cycle to run stores its time; later cycles find mStarted already true.
  if (!client->mStarted.exchange(true)) client->mFirstFrameTime.store(now, std::memory_order_release);
  for (jack_port_t* port : client->mOutputs) {
    auto* out = static_cast<float*>(jack_port_get_buffer(port, frames));
    for (jack_nframes_t i = 0; i < frames; ++i)
      out[i] = static_cast<float>(client->mAmplitude * std::sin(client->mPhaseStep * static_cast<double>(now + i)));
  }
  if (!client->mInputs.empty()) {
    const auto* in = static_cast<const float*>(jack_port_get_buffer(client->mInputs[0], frames));
    // Frames since the first cycle. Example: first cycle at 1000 and period 256; if the cycle at
    // 1256 is missed, the next writes at 512 and slots 256 to 511 stay NaN.
    const std::size_t at = now - client->mFirstFrameTime.load(std::memory_order_relaxed);
    // Clamped to the space left. Example: size 480000, at 479900, 256 frames gives n = 100; at or
    // past the end, n is 0.
    const std::size_t n = at < client->mRecording.size() ? std::min<std::size_t>(frames, client->mRecording.size() - at) : 0;
    std::copy_n(in, n, client->mRecording.begin() + static_cast<std::ptrdiff_t>(at));
    // Published after the copy; it is the highest index written so far, so gaps below it can still
    // hold NaN, which Clean checks.
    client->mRecorded.store(std::min(at + n, client->mRecording.size()), std::memory_order_release);
  }
  return 0;
}

// Requires window <= end <= mRecording.size(); uses the same frame clock as the source, offset by
// this client's first frame time.
SineFit JackTestClient::FitSine(double phaseStep, std::size_t end, std::size_t window) const {
  double inPhase = 0.0, quadrature = 0.0, energy = 0.0;
  for (std::size_t k = end - window; k < end; ++k) {
    const double angle = phaseStep * (static_cast<double>(FirstFrameTime()) + static_cast<double>(k));
    inPhase += mRecording[k] * std::sin(angle);
    quadrature += mRecording[k] * std::cos(angle);
    energy += static_cast<double>(mRecording[k]) * mRecording[k];
  }
  const double sinePeriod = 2.0 * std::numbers::pi / phaseStep;
  SineFit fit;
  // A recording A·sin(angle − step·d) correlates to about (A cos(step·d), −A sin(step·d))·N/2, so
  // atan2(−Q, I) gives step·d and dividing by step gives d in frames.
  fit.delay = std::atan2(-quadrature, inPhase) / phaseStep;
  // atan2 lies in (−π, π]; adding one period maps the result into [0, period). Example: −π/2 at
  // step 0.1309 is −12 frames, then 36.
  if (fit.delay < 0.0) fit.delay += sinePeriod;
  fit.rms = std::sqrt(energy / static_cast<double>(window));
  // Over whole periods, Σsin² ≈ N/2, so the fitted amplitude is 2√(I²+Q²)/N and its energy is
  // 2(I²+Q²)/N. With silence (energy 0), the residue stays at its default of 1.
  const double fitted = 2.0 * (inPhase * inPhase + quadrature * quadrature) / static_cast<double>(window);
  if (energy > 0.0) fit.residue = std::max(0.0, energy - fitted) / energy;
  return fit;
}

bool JackTestClient::Clean(double phaseStep, std::size_t end, std::size_t window, double maxResidue) const {
  const auto first = mRecording.begin() + static_cast<std::ptrdiff_t>(end - window);
  // A NaN is a frame that no cycle wrote, so that stretch was not heard whole.
  if (std::any_of(first, first + static_cast<std::ptrdiff_t>(window), [](float x) { return std::isnan(x); }))
    return false;
  const jack_nframes_t period = jack_get_buffer_size(mClient);
  const jack_nframes_t start = FirstFrameTime() + static_cast<jack_nframes_t>(end - window);
  const std::vector<jack_nframes_t> xruns = Xruns();
  // Rejects any xrun at a frame within one period before the window's start through one period
  // after its end. Example: start 10000, window 240, period 256 rejects t from 9744 to 10496.
  return std::none_of(xruns.begin(), xruns.end(),
                      [&](jack_nframes_t t) { return t + period >= start && t <= start + window + period; }) &&
         FitSine(phaseStep, end, window).residue < maxResidue;
}

std::optional<SineFit> JackTestClient::FirstCleanSineFit(double phaseStep, std::size_t from, std::size_t window,
                                                         double maxResidue) const {
  constexpr auto kPoll = std::chrono::milliseconds(10);
  constexpr int kPolls = 1000;  // ten seconds without a new cycle
  const jack_nframes_t period = jack_get_buffer_size(mClient);
  // Starting at least at window keeps end − window from underflowing; each step tries the window
  // one period later, up to the recording's end.
  for (std::size_t end = std::max(from, window); end <= mRecording.size(); end += period) {
    // Up to 1000 polls of 10 ms for each end; the wait restarts for each end, so it gives up only
    // when ten seconds pass without reaching it.
    for (int i = 0; i < kPolls && Recorded() < end; ++i) std::this_thread::sleep_for(kPoll);
    if (Recorded() < end) return std::nullopt;
    if (Clean(phaseStep, end, window, maxResidue)) return FitSine(phaseStep, end, window);
  }
  return std::nullopt;
}

std::optional<SineFit> SineThroughClient(const std::string& client, double frequency, double amplitude,
                                         std::size_t settleFrames, std::string& why) {
  constexpr double kMaxResidue = 0.01;  // a gain that rises over five periods leaves far less
  constexpr std::size_t kRecordSeconds = 10;
  const auto fail = [&why](std::string reason) {
    why = std::move(reason);
    return std::nullopt;
  };
  // The source has no inputs and records nothing; the sink below has no outputs, so its zero
  // frequency and amplitude are unused.
  const JackTestClient source("orvelsource", 2, 0, frequency, amplitude, 0);
  if (!source.Active()) return fail("the source did not start");
  // Ten seconds of frames at the server rate, e.g. 480000 at 48000 Hz.
  const JackTestClient sink("orvelsink", 0, 2, 0.0, 0.0, source.SampleRate() * kRecordSeconds);
  if (!sink.Active()) return fail("the sink did not start");
  const std::vector<std::string> inports = sink.Ports("^" + client + ":", JackPortIsInput);
  const std::vector<std::string> outports = sink.Ports("^" + client + ":", JackPortIsOutput);
  // Exactly two ports each way are required; channel c maps inport c to outport c in the server's
  // port order.
  if (inports.size() != 2 || outports.size() != 2) return fail(client + " has not two ports each way");
  for (std::size_t c = 0; c < 2; ++c) {
    // Existing links are removed first, so the sink hears only the source's sine through the
    // client; Disconnect failures are ignored.
    for (const std::string& port : sink.Connections(inports[c])) sink.Disconnect(port, inports[c]);
    for (const std::string& port : sink.Connections(outports[c])) sink.Disconnect(outports[c], port);
    const std::string channel = std::to_string(c + 1);
    if (!source.Connect("orvelsource:out_" + channel, inports[c]) ||
        !sink.Connect(outports[c], "orvelsink:in_" + channel))
      return fail("the test's clients could not be connected");
  }
  // Five sine periods, truncated to whole frames; e.g. 5·48000/1000 = 240 frames.
  const auto window = static_cast<std::size_t>(5.0 * static_cast<double>(source.SampleRate()) / frequency);
  const std::optional<SineFit> fit =
      sink.FirstCleanSineFit(source.PhaseStep(), settleFrames + window, window, kMaxResidue);
  if (!fit)
    return fail("no clean stretch (heard " + std::to_string(sink.Recorded()) + " frames, " +
                std::to_string(sink.Xruns().size()) + " xruns)");
  return fit;
}

}  // namespace orveltest
