#pragma once
// Loudness-neutral compressor: a peak detector in dB drives a soft-knee static
// gain reduction; a 300 ms average of that reduction is given back, so only the
// deviation from the recent average is applied and the long-term level stays.
// Audio thread only (Prepare on reset). Levels, thresholds and gains in dB,
// times in ms, the sample rate in Hz. The time coefficients are computed again
// only when the times change.

// Static gain reduction in dB (0 or negative) for an overshoot of the envelope
// over the threshold, in dB. slope = 1/ratio - 1. The knee is 6 dB wide and
// centred on the threshold; it meets both straight parts with equal value and slope.
inline double GlueStaticGainDb(double overshootDb, double slope) noexcept {
  if (overshootDb <= -3.0) return 0.0;
  if (overshootDb >= 3.0) return slope * overshootDb;
  const double k = overshootDb + 3.0;
  return slope * (k * k) / 12.0;
}

#include "ControlValue.h"

class GlueCompressor {
 public:
  GlueCompressor() { Prepare(48000.0); }

  // Envelope -120 dB, average 0 dB.
  void Prepare(double sampleRate);

  // Compresses n frames of `channels` channels in place; only the first two
  // channels feed the detector. Returns the most negative static gain
  // reduction of the call in dB; 0 when n <= 0, which changes nothing.
  double Process(float* const* buffers, int channels, int n, double thresholdDb, double ratio,
                 double attackMs, double releaseMs) noexcept;

  double EnvDb() const { return mEnvDb; }
  double AvgGrDb() const { return mAvgGrDb; }

 private:
  double mSampleRate = 48000.0;
  double mEnvDb = -120.0;   // detector envelope
  double mAvgGrDb = 0.0;    // 300 ms average of the static gain reduction, <= 0
  double mAverage = 0.0;    // coefficient of the 300 ms average, from the sample rate
  ControlValue<double> mAttack, mRelease;  // coefficients of the envelope's times
};
