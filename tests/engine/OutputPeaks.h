#pragma once
// Peaks of an engine's stereo output: the sample peak, and the true peak as
// libebur128 measures it (BS.1770: 4x interpolation below 96 kHz, 2x below 192 kHz,
// the samples themselves above), both in dBFS and from frame `begin` on.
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

inline double TruePeakDbfs(const StereoSignal& s, double sampleRate, int begin = 0) {
  ebur128_state* meter = ebur128_init(2, static_cast<unsigned long>(sampleRate), EBUR128_MODE_TRUE_PEAK);
  std::vector<float> interleaved;
  for (int k = begin; k < s.Frames(); ++k) {
    interleaved.push_back(s.left[k]);
    interleaved.push_back(s.right[k]);
  }
  ebur128_add_frames_float(meter, interleaved.data(), interleaved.size() / 2);
  double left = 0.0, right = 0.0;
  ebur128_true_peak(meter, 0, &left);
  ebur128_true_peak(meter, 1, &right);
  ebur128_destroy(&meter);
  return Dbfs(std::max(left, right));
}

}  // namespace orveltest
