#include "TruePeakLimiter.h"

#include <algorithm>
#include <cmath>

int TruePeakLimiter::LookaheadFor(double rate4x) {
  // 1.5 ms rounded down to whole base-rate samples, so the delay is one too.
  const double base = std::trunc(rate4x / 4.0 * 0.0015);
  return 4 * (base >= 1.0 ? static_cast<int>(std::min(base, 1e6)) : 1);
}

void TruePeakLimiter::Prepare(double rate4x, double ceilingLinear, int channels) {
  mCeiling = ceilingLinear;
  mLookahead = LookaheadFor(rate4x);
  const double lookahead = mLookahead;
  mAttack1 = 1.0 - std::exp(-4.0 / lookahead);
  mAttack2 = 1.0 - std::exp(-6.0 / lookahead);
  mRelease = 1.0 - std::exp(-1.0 / (rate4x * 0.05));
  mGain1 = 1.0;
  mGain2 = 1.0;

  mNeeds.Assign(mLookahead, 1.0f);  // samples before the first need nothing

  mChannels = std::max(channels, 0);
  mDelay.assign(static_cast<std::size_t>(mLookahead) * static_cast<std::size_t>(mChannels), 0.0f);
  mDelayPos = 0;
}

double TruePeakLimiter::Process(float* const* buffers, int channels, int frames) noexcept {
  if (frames <= 0 || mDelay.empty()) return 1.0;  // nothing to do, or not prepared
  const int used = std::clamp(channels, 0, mChannels);
  switch (used) {
    case 1:
      return Run<1>(buffers, used, frames);
    case 2:
      return Run<2>(buffers, used, frames);
    default:
      return Run<0>(buffers, used, frames);
  }
}

template <int kChannels>
double TruePeakLimiter::Run(float* const* buffers, int used, int frames) noexcept {
  const int count = kChannels > 0 ? kChannels : used;
  const int lines = mChannels;
  const int lookahead = mLookahead;
  const double ceiling = mCeiling;
  const float clip = static_cast<float>(ceiling);
  const double attack1 = mAttack1;
  const double attack2 = mAttack2;
  const double release = mRelease;
  float* const delay = mDelay.data();
  int pos = mDelayPos;
  float* line = delay + static_cast<std::ptrdiff_t>(pos) * lines;
  double g1 = mGain1;
  double g2 = mGain2;
  double smallest = 1.0;

  for (int i = 0; i < frames; ++i) {
    float peak = 0.0f;
    for (int c = 0; c < count; ++c) {
      const float a = std::fabs(buffers[c][i]);
      peak = a > peak ? a : peak;  // NaN is passed over
    }
    const double over = peak;
    const float need = over > ceiling ? static_cast<float>(ceiling / over) : 1.0f;

    const double m = mNeeds.Next(need);  // of this sample and the L - 1 before it

    // Branches rather than selects: the direction changes rarely, and a select
    // would lengthen the per-sample recurrence.
    if (g1 > m)
      g1 += (m - g1) * attack1;
    else
      g1 += (m - g1) * release;
    if (g2 > g1)
      g2 += (g1 - g2) * attack2;
    else
      g2 += (g1 - g2) * release;

    for (int c = 0; c < count; ++c) {
      const float d = line[c];
      line[c] = buffers[c][i];
      float y = static_cast<float>(static_cast<double>(d) * g2);
      y = y < clip ? y : clip;  // NaN becomes the ceiling too
      y = y > -clip ? y : -clip;
      buffers[c][i] = y;
    }
    if (++pos == lookahead) {
      pos = 0;
      line = delay;
    } else {
      line += lines;
    }
    smallest = std::min(smallest, g2);
  }

  mGain1 = g1;
  mGain2 = g2;
  mDelayPos = pos;
  return smallest;
}
