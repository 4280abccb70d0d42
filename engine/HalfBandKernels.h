#pragma once
// The inner sums of the half-band filters: for `count` consecutive outputs (a
// multiple of four), the dot product of the dense polyphase branch with its
// symmetric taps. Two versions, SSE2 (two outputs per register) and AVX (four),
// give identical results; the faster one the processor supports is picked once
// at load time. Audio thread.

// p: the newest sample of the first output (history before it); coef: the first
// `half` coefficients, each twice; out: count sums.
using DenseSumsFunction = void (*)(const double* p, const double* coef, int half, int count,
                                   double* out) noexcept;

enum class EDenseSumsIsa { kBest, kSse2, kAvx };

// The version for a branch of denseTaps taps (2 * half).
DenseSumsFunction DenseSumsFor(int denseTaps, EDenseSumsIsa isa = EDenseSumsIsa::kBest);
bool HaveAvx();
