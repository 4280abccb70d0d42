#include "FftRadix2.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace {

void BitReversePermute(float* data, int n) noexcept {
  int j = 0;
  for (int i = 1; i < n; ++i) {
    int b = n / 2;
    while ((j & b) != 0) {
      j &= ~b;
      b /= 2;
    }
    j |= b;
    if (i < j) {
      std::swap(data[2 * i], data[2 * j]);
      std::swap(data[2 * i + 1], data[2 * j + 1]);
    }
  }
}

}  // namespace

void FftRadix2(float* data, int n) noexcept {
  BitReversePermute(data, n);
  for (int len = 2; len <= n; len *= 2) {
    const double theta = -2.0 * std::numbers::pi / len;
    const double wr = std::cos(theta);
    const double wi = std::sin(theta);
    const int half = len / 2;
    // The twiddle sequence restarts at (1, 0) in every block, so the blocks
    // share it: walk k outside and the blocks inside.
    double cr = 1.0;
    double ci = 0.0;
    for (int k = 0; k < half; ++k) {
      for (int s = 0; s + len <= n; s += len) {
        float* const a = data + 2 * (s + k);
        float* const b = a + 2 * half;
        const double ur = a[0];
        const double ui = a[1];
        const double vr = b[0];
        const double vi = b[1];
        const double tr = vr * cr - vi * ci;
        const double ti = vr * ci + vi * cr;
        a[0] = static_cast<float>(ur + tr);
        a[1] = static_cast<float>(ui + ti);
        b[0] = static_cast<float>(ur - tr);
        b[1] = static_cast<float>(ui - ti);
      }
      const double nr = cr * wr - ci * wi;
      ci = cr * wi + ci * wr;
      cr = nr;
    }
  }
}
