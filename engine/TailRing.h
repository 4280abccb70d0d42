#pragma once
// The newest `Length()` weighted samples of one channel, with the sum of squares
// of its newest `TailLength()` samples (the custom window).
//
// The tail sum is a running sum, replaced by a fresh sum every tail length, so
// rounding never accumulates. Changing the tail length recomputes the sum from
// per-segment sums: at most Length()/kSegment segment sums plus 2*kSegment
// samples, never the whole ring. Audio thread only; Assign allocates only when
// the ring grows.
#include <algorithm>
#include <vector>

#include "WeightedRing.h"

class TailRing : public WeightedRing<TailRing> {
 public:
  static constexpr int kSegment = 1024;

  // n zeros (at least 1), position 0, tail length 1.
  void Assign(int n);

  // Sets the tail length (clamped to 1..Length()); recomputes the sum if it changed.
  void SetTailLength(int n);

  double TailSumOfSquares() const { return mTailSum > 0.0 ? mTailSum : 0.0; }
  int TailLength() const { return mTail; }

 private:
  friend class WeightedRing<TailRing>;

  // Runs also end at a segment's end, the tail's wrap and the tail sum's renewal.
  int RunLength(int run) const {
    run = std::min(run, kSegment - mPos % kSegment);
    run = std::min(run, mLength - mTailPos);
    return std::min(run, mTail - mTailFreshCount);
  }

  template <class Source>
  void WriteRun(int run, Source next) {
    float* data = mData.data() + mPos;
    const float* leaving = mData.data() + mTailPos;
    double tailSum = mTailSum, tailFresh = mTailFresh, segment = mSegmentAccum;
    for (int i = 0; i < run; ++i) {
      const float out = leaving[i];  // read first: with a full-length tail it is the overwritten one
      const float y = next(i, data[i]);
      const double sq = static_cast<double>(y) * y;
      tailSum += sq - static_cast<double>(out) * out;
      tailFresh += sq;
      segment += sq;
      data[i] = y;
    }
    mTailSum = tailSum;
    mTailFresh = tailFresh;
    mSegmentAccum = segment;
  }

  void EndRun(int run) {
    mTailFreshCount += run;
    if (mTailFreshCount == mTail) {
      mTailSum = mTailFresh;
      mTailFresh = 0.0;
      mTailFreshCount = 0;
    }
    mTailPos += run;
    if (mTailPos == mLength) mTailPos = 0;
    if (mPos == mLength || mPos % kSegment == 0) {
      mSegmentSums[static_cast<std::size_t>((mPos - 1) / kSegment)] = mSegmentAccum;
      mSegmentAccum = 0.0;
    }
  }

  int SegmentCount() const { return static_cast<int>(mSegmentSums.size()); }
  int SegmentEnd(int segment) const;
  double DirectSum(int begin, int end) const;  // positions [begin, end), no wrap
  double ExactTailSum(int n) const;

  std::vector<double> mSegmentSums; // per segment: sum of squares as last written in full
  int mTail = 1;
  int mTailPos = 0;                 // (mPos - mTail) mod mLength: the sample leaving the tail
  double mTailSum = 0.0;
  double mTailFresh = 0.0;          // samples pushed since the tail sum was last renewed
  int mTailFreshCount = 0;
  double mSegmentAccum = 0.0;       // sum of squares written into the current segment
};
