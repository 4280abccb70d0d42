#pragma once
// The newest `Length()` weighted samples of one channel and their sum of squares.
// The sum is kept as a running sum; at every wrap it is replaced by a fresh sum of
// the ring's whole content, so rounding never accumulates beyond one ring length
// and a ring of zeros sums to exactly 0. Audio thread only; Assign allocates only
// when the ring grows.
#include "WeightedRing.h"

class PowerRing : public WeightedRing<PowerRing> {
 public:
  // n zeros (at least 1), position 0.
  void Assign(int n) {
    AssignStorage(n);
    mSum = 0.0;
    mFresh = 0.0;
  }

  double SumOfSquares() const { return mSum > 0.0 ? mSum : 0.0; }

 private:
  friend class WeightedRing<PowerRing>;

  int RunLength(int run) const { return run; }

  template <class Source>
  void WriteRun(int run, Source next) {
    float* data = mData.data() + mPos;
    double sum = mSum, fresh = mFresh;
    for (int i = 0; i < run; ++i) {
      const float y = next(i, data[i]);
      const double sq = static_cast<double>(y) * y;
      sum += sq - static_cast<double>(data[i]) * data[i];
      fresh += sq;
      data[i] = y;
    }
    mSum = sum;
    mFresh = fresh;
  }

  void EndRun(int) {
    if (mPos < mLength) return;
    mSum = mFresh;
    mFresh = 0.0;
  }

  double mSum = 0.0;    // sum of squares of the whole ring
  double mFresh = 0.0;  // sum of squares written since the last wrap
};
