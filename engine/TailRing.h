#pragma once
// The newest `Length()` weighted samples of one channel, with the sum of squares
// of its newest `TailLength()` samples (the custom window).
//
// The tail sum is a running sum, replaced by a fresh sum every tail length, so
// rounding never accumulates. Changing the tail length recomputes the sum from
// per-segment sums: at most Length()/kSegment segment sums plus 2*kSegment
// samples, never the whole ring. Audio thread only; Assign allocates only when
// the ring grows.
#include <vector>

class TailRing {
 public:
  static constexpr int kSegment = 1024;

  // n zeros (at least 1), position 0, tail length 1.
  void Assign(int n);

  // Sets the tail length (clamped to 1..Length()); recomputes the sum if it changed.
  void SetTailLength(int n);

  void Push(float y) {
    const double sq = static_cast<double>(y) * y;
    const float leaving = mData[mTailPos];  // read first: with a full-length tail it is the overwritten one
    mData[mPos] = y;
    mTailSum += sq - static_cast<double>(leaving) * leaving;
    Advance(sq);
  }

  // Moves on one position and keeps the stored sample (a channel absent from a block).
  void Skip() {
    const float leaving = mData[mTailPos];
    const float kept = mData[mPos];
    const double sq = static_cast<double>(kept) * kept;
    mTailSum += sq - static_cast<double>(leaving) * leaving;
    Advance(sq);
  }

  double TailSumOfSquares() const { return mTailSum > 0.0 ? mTailSum : 0.0; }
  int TailLength() const { return mTail; }
  int Length() const { return mLength; }
  int Position() const { return mPos; }
  float At(int index) const { return mData[index]; }

 private:
  void Advance(double sq) {
    mTailFresh += sq;
    if (++mTailFreshCount == mTail) {
      mTailSum = mTailFresh;
      mTailFresh = 0.0;
      mTailFreshCount = 0;
    }
    mSegmentAccum += sq;
    if (++mTailPos == mLength) mTailPos = 0;
    if (++mPos == mLength) {
      mPos = 0;
      CloseSegment();
    } else if (mPos % kSegment == 0) {
      CloseSegment();
    }
  }

  void CloseSegment() {
    const int previous = (mPos == 0 ? mLength - 1 : mPos - 1) / kSegment;
    mSegmentSums[static_cast<std::size_t>(previous)] = mSegmentAccum;
    mSegmentAccum = 0.0;
  }

  int SegmentCount() const { return static_cast<int>(mSegmentSums.size()); }
  int SegmentEnd(int segment) const;
  double DirectSum(int begin, int end) const;  // positions [begin, end), no wrap
  double ExactTailSum(int n) const;

  std::vector<float> mData;         // empty until Assign
  std::vector<double> mSegmentSums; // per segment: sum of squares as last written in full
  int mLength = 1;
  int mPos = 0;                     // next write position
  int mTail = 1;
  int mTailPos = 0;                 // (mPos - mTail) mod mLength: the sample leaving the tail
  double mTailSum = 0.0;
  double mTailFresh = 0.0;          // samples pushed since the tail sum was last renewed
  int mTailFreshCount = 0;
  double mSegmentAccum = 0.0;       // sum of squares written into the current segment
};
