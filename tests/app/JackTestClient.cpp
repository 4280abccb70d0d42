#include "JackTestClient.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace orveltest {

JackTestClient::JackTestClient(const std::string& name, int nOutputs, int nInputs, double frequency,
                               double amplitude, std::size_t recordFrames)
    : mAmplitude(amplitude), mRecording(recordFrames, std::numeric_limits<float>::quiet_NaN()) {
  mClient = jack_client_open(name.c_str(), JackNoStartServer, nullptr);
  if (!mClient) return;
  mPhaseStep = 2.0 * std::numbers::pi * frequency / jack_get_sample_rate(mClient);
  for (int i = 1; i <= nOutputs; ++i)
    mOutputs.push_back(jack_port_register(mClient, ("out_" + std::to_string(i)).c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                          JackPortIsOutput, 0));
  for (int i = 1; i <= nInputs; ++i)
    mInputs.push_back(jack_port_register(mClient, ("in_" + std::to_string(i)).c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                         JackPortIsInput, 0));
  if (std::ranges::count(mOutputs, nullptr) + std::ranges::count(mInputs, nullptr) > 0) return;
  jack_set_process_callback(mClient, &Process, this);
  jack_set_xrun_callback(mClient, &OnXrun, this);
  mActive = jack_activate(mClient) == 0;
}

JackTestClient::~JackTestClient() {
  if (mClient) jack_client_close(mClient);
}

std::vector<std::string> JackTestClient::Ports(const std::string& pattern, unsigned long flags) const {
  std::vector<std::string> names;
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

std::vector<jack_nframes_t> JackTestClient::Xruns() const {
  std::vector<jack_nframes_t> times;
  const std::size_t count = std::min(mXrunCount.load(std::memory_order_acquire), mXruns.size());
  for (std::size_t i = 0; i < count; ++i) times.push_back(mXruns[i].load(std::memory_order_relaxed));
  return times;
}

int JackTestClient::OnXrun(void* self) noexcept {
  auto* client = static_cast<JackTestClient*>(self);
  const std::size_t index = client->mXrunCount.load(std::memory_order_relaxed);
  if (index < client->mXruns.size()) {
    client->mXruns[index].store(jack_frame_time(client->mClient), std::memory_order_relaxed);
    client->mXrunCount.store(index + 1, std::memory_order_release);
  }
  return 0;
}

int JackTestClient::Process(jack_nframes_t frames, void* self) noexcept {
  auto* client = static_cast<JackTestClient*>(self);
  const jack_nframes_t now = jack_last_frame_time(client->mClient);
  if (!client->mStarted.exchange(true)) client->mFirstFrameTime.store(now, std::memory_order_release);
  for (jack_port_t* port : client->mOutputs) {
    auto* out = static_cast<float*>(jack_port_get_buffer(port, frames));
    for (jack_nframes_t i = 0; i < frames; ++i)
      out[i] = static_cast<float>(client->mAmplitude * std::sin(client->mPhaseStep * static_cast<double>(now + i)));
  }
  if (!client->mInputs.empty()) {
    const auto* in = static_cast<const float*>(jack_port_get_buffer(client->mInputs[0], frames));
    const std::size_t at = now - client->mFirstFrameTime.load(std::memory_order_relaxed);
    const std::size_t n = at < client->mRecording.size() ? std::min<std::size_t>(frames, client->mRecording.size() - at) : 0;
    std::copy_n(in, n, client->mRecording.begin() + static_cast<std::ptrdiff_t>(at));
    client->mRecorded.store(std::min(at + n, client->mRecording.size()), std::memory_order_release);
  }
  return 0;
}

}  // namespace orveltest
