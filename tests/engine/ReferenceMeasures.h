#pragma once
// Measurements of a stereo signal from frame `begin` on, the reference ones by
// libebur128: integrated loudness (LUFS), true peak (BS.1770: 4x interpolation below
// 96 kHz, 2x below 192 kHz, the samples themselves above) and the sample peak, the
// peaks in dBFS.
#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Signals.h"

namespace orveltest {

inline double Dbfs(double linear) { return 20.0 * std::log10(std::max(linear, 1e-30)); }

inline double SamplePeakDbfs(const StereoSignal& s, int begin = 0) {
  float peak = 0.0f;
  for (int k = begin; k < s.Frames(); ++k) peak = std::max({peak, std::fabs(s.left[k]), std::fabs(s.right[k])});
  return Dbfs(peak);
}

// A libebur128 meter of the given mode that has measured the signal.
class Libebur128 {
 public:
  Libebur128(const StereoSignal& s, double sampleRate, int mode, int begin)
      : mState(ebur128_init(2, static_cast<unsigned long>(sampleRate), mode)) {
    std::vector<float> interleaved;
    for (int k = begin; k < s.Frames(); ++k) {
      interleaved.push_back(s.left[k]);
      interleaved.push_back(s.right[k]);
    }
    ebur128_add_frames_float(mState, interleaved.data(), interleaved.size() / 2);
  }
  ~Libebur128() { ebur128_destroy(&mState); }
  Libebur128(const Libebur128&) = delete;
  Libebur128& operator=(const Libebur128&) = delete;

  ebur128_state* State() { return mState; }

 private:
  ebur128_state* mState;
};

inline double ReferenceIntegrated(const StereoSignal& s, double sampleRate, int begin = 0) {
  Libebur128 meter(s, sampleRate, EBUR128_MODE_I, begin);
  double lufs = 0.0;
  ebur128_loudness_global(meter.State(), &lufs);
  return lufs;
}

inline double TruePeakDbfs(const StereoSignal& s, double sampleRate, int begin = 0) {
  Libebur128 meter(s, sampleRate, EBUR128_MODE_TRUE_PEAK, begin);
  double left = 0.0, right = 0.0;
  ebur128_true_peak(meter.State(), 0, &left);
  ebur128_true_peak(meter.State(), 1, &right);
  return Dbfs(std::max(left, right));
}

}  // namespace orveltest
