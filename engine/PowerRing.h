#pragma once
// The newest `Length()` weighted samples of one channel and their sum of squares.
// The sum is kept as a running sum; at every wrap it is replaced by a fresh sum of
// the ring's whole content, so rounding never accumulates beyond one ring length
// and a ring of zeros sums to exactly 0. Audio thread only; Assign allocates only
// when the ring grows.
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

  void Push(float y) {
    const double sq = static_cast<double>(y) * y;
    const float old = mData[mPos];
    mData[mPos] = y;
    mSum += sq - static_cast<double>(old) * old;
    Advance(sq);
  }

  // Moves on one position and keeps the stored sample (a channel absent from a block).
  void Skip() {
    const float kept = mData[mPos];
    Advance(static_cast<double>(kept) * kept);
  }

  double SumOfSquares() const { return mSum > 0.0 ? mSum : 0.0; }
  int Length() const { return mLength; }
  int Position() const { return mPos; }
  float At(int index) const { return mData[index]; }

 private:
  void Advance(double sq) {
    mFresh += sq;
    if (++mPos == mLength) {
      mPos = 0;
      mSum = mFresh;
      mFresh = 0.0;
    }
  }

  std::vector<float> mData;  // empty until Assign
  int mLength = 1;
  int mPos = 0;
  double mSum = 0.0;    // sum of squares of the whole ring
  double mFresh = 0.0;  // sum of squares written since the last wrap
};
