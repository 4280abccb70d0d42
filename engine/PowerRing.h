#pragma once
// The newest `Length()` weighted samples of one channel and their sum of squares.
// The sum is kept as a running sum; at every wrap it is replaced by a fresh sum of
// the ring's whole content, so rounding never accumulates beyond one ring length
// and a ring of zeros sums to exactly 0. Audio thread only; Assign allocates only
// when the ring grows.
#include <algorithm>
#include <vector>

class PowerRing {
 public:
  // n zeros (at least 1), position 0.
  void Assign(int n) {
    mData.assign(static_cast<std::size_t>(n < 1 ? 1 : n), 0.0f);
    mLength = static_cast<int>(mData.size());
    mPos = 0;
    mSum = 0.0;
    mFresh = 0.0;
  }

  // Writes count samples.
  void Push(const float* y, int count) {
    Advance(count, [y](int i, float) { return y[i]; });
  }
  // Moves on count positions and keeps the stored samples (a channel absent from a block).
  void Skip(int count) {
    Advance(count, [](int, float stored) { return stored; });
  }

  double SumOfSquares() const { return mSum > 0.0 ? mSum : 0.0; }
  int Length() const { return mLength; }
  int Position() const { return mPos; }
  float At(int index) const { return mData[index]; }

 private:
  // Runs up to the wrap keep the state in locals.
  template <class Source>
  void Advance(int count, Source next) {
    for (int done = 0; done < count;) {
      const int run = std::min(count - done, mLength - mPos);
      float* data = mData.data() + mPos;
      double sum = mSum, fresh = mFresh;
      for (int i = 0; i < run; ++i) {
        const float y = next(done + i, data[i]);
        const double sq = static_cast<double>(y) * y;
        sum += sq - static_cast<double>(data[i]) * data[i];
        fresh += sq;
        data[i] = y;
      }
      done += run;
      mPos += run;
      if (mPos == mLength) {
        mPos = 0;
        sum = fresh;
        fresh = 0.0;
      }
      mSum = sum;
      mFresh = fresh;
    }
  }

  std::vector<float> mData;  // empty until Assign
  int mLength = 1;
  int mPos = 0;
  double mSum = 0.0;    // sum of squares of the whole ring
  double mFresh = 0.0;  // sum of squares written since the last wrap
};
