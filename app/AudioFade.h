#pragma once
// The standalone audio stream's fades and the bound on waiting for the faded last callback.
#include <chrono>
#include <cstdint>

// Multiplies the n samples of each channel (channel c at buffer + c x n) by a linear ramp:
// sample i by i / n when fading in, by (n - 1 - i) / n when fading out. Nothing happens for
// a null buffer or n = 0. Audio thread; no allocation.
void ApplyLinearFade(double* buffer, int channels, std::uint32_t n, bool fadeOut) noexcept;

// How long a close waits for the audio thread to play its faded last buffer: three buffer
// times, at least 100 ms and at most 1 s (1 s when the rate is unknown).
std::chrono::milliseconds FadeOutWaitLimit(std::uint32_t bufferFrames, double sampleRate) noexcept;
