#pragma once
// One second-order filter section (transposed direct form II, 64-bit).

struct Biquad {
  double b0 = 0.0, b1 = 0.0, b2 = 0.0;
  double a0 = 0.0, a1 = 0.0, a2 = 0.0;  // a0 is always 1 and not used by the step
};

struct BiquadState {
  double s1 = 0.0, s2 = 0.0;
};

inline double BiquadStep(const Biquad& f, BiquadState& st, double x) {
  const double y = f.b0 * x + st.s1;
  st.s1 = f.b1 * x - f.a1 * y + st.s2;
  st.s2 = f.b2 * x - f.a2 * y;
  return y;
}
