#pragma once
// In-place forward FFT (iterative radix-2, decimation in time, unscaled) of n
// complex values stored as interleaved (real, imaginary) float pairs; n must be
// a power of two. Butterflies and twiddles run in double, each result is
// rounded to float. Allocation-free; callable from the audio thread.

void FftRadix2(float* data, int n) noexcept;
