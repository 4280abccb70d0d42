/*
 * Scales channel-planar buffers by a linear ramp, and turns a buffer size and a rate into a
 * bounded wait.
 */
#include "AudioFade.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

constexpr double kMinWaitMs = 100.0;
constexpr double kMaxWaitMs = 1000.0;
constexpr double kBuffersToWait = 3.0;

}  // namespace

void ApplyLinearFade(double* buffer, int channels, std::uint32_t n, bool fadeOut) noexcept {
  if (!buffer || n == 0) return;
  const auto frames = static_cast<double>(n);
  for (int c = 0; c < channels; ++c) {
    double* samples = buffer + static_cast<std::size_t>(c) * n;
    // For 4 frames, a fade-in multiplies by 0, 0.25, 0.5 and 0.75, and a fade-out by 0.75, 0.5,
    // 0.25 and 0, so a faded-out buffer ends in silence.
    for (std::uint32_t i = 0; i < n; ++i) samples[i] *= static_cast<double>(fadeOut ? n - 1 - i : i) / frames;
  }
}

std::chrono::milliseconds FadeOutWaitLimit(std::uint32_t bufferFrames, double sampleRate) noexcept {
  // 512 frames at 48000 Hz gives 3 x 1000 x 512 / 48000 = 32 ms, which is rounded up and then
  // raised to the 100 ms floor.
  const double ms = sampleRate > 0.0 ? kBuffersToWait * 1000.0 * bufferFrames / sampleRate : kMaxWaitMs;
  return std::chrono::milliseconds(static_cast<std::int64_t>(std::clamp(std::ceil(ms), kMinWaitMs, kMaxWaitMs)));
}
