#pragma once
// The half-band step evaluated directly, as a check on HalfBandFir's fast form:
// one ring of N doubles per direction, every output the full N-tap sum (zero
// taps included) in tap order, the ring index stepping down with a modulo.
#include <span>
#include <vector>

class ReferenceHalfBand {
 public:
  explicit ReferenceHalfBand(std::span<const double> coef)
      : mCoef(coef.begin(), coef.end()), mUp(coef.size()), mDown(coef.size()) {}

  void Upsample(const float* in, float* out, int n) {
    for (int i = 0; i < n; ++i) {
      mUp.Push(in[i]);
      out[2 * i] = static_cast<float>(2.0 * Eval(mUp));
      mUp.Push(0.0);
      out[2 * i + 1] = static_cast<float>(2.0 * Eval(mUp));
    }
  }

  void Downsample(const float* in, float* out, int n) {
    for (int k = 0; k < n; ++k) {
      mDown.Push(in[2 * k]);
      out[k] = static_cast<float>(Eval(mDown));
      mDown.Push(in[2 * k + 1]);
    }
  }

 private:
  struct Ring {
    explicit Ring(std::size_t n) : data(n, 0.0) {}
    // Advances first, so `newest` is the slot of the newest sample.
    void Push(double x) {
      newest = (newest + 1) % data.size();
      data[newest] = x;
    }
    std::vector<double> data;
    std::size_t newest = data.size() - 1;
  };

  double Eval(const Ring& r) const {
    const std::size_t n = mCoef.size();
    double y = 0.0;
    for (std::size_t k = 0; k < n; ++k) y += mCoef[k] * r.data[(r.newest + n - k) % n];
    return y;
  }

  std::vector<double> mCoef;
  Ring mUp;
  Ring mDown;
};
