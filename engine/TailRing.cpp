#include "TailRing.h"

#include <algorithm>

void TailRing::Assign(int n) {
  AssignStorage(n);
  mSegmentSums.assign(static_cast<std::size_t>((mLength + kSegment - 1) / kSegment), 0.0);
  mTail = 1;
  mTailPos = mLength - 1;
  mTailSum = 0.0;
  mTailFresh = 0.0;
  mTailFreshCount = 0;
  mSegmentAccum = 0.0;
}

void TailRing::SetTailLength(int n) {
  n = std::clamp(n, 1, mLength);
  if (n == mTail) return;
  mTail = n;
  mTailPos = mPos - n < 0 ? mPos - n + mLength : mPos - n;
  mTailSum = ExactTailSum(n);
  mTailFresh = 0.0;
  mTailFreshCount = 0;
}

int TailRing::SegmentEnd(int segment) const { return std::min((segment + 1) * kSegment, mLength); }

double TailRing::DirectSum(int begin, int end) const {
  double sum = 0.0;
  for (int i = begin; i < end; ++i) sum += static_cast<double>(mData[i]) * mData[i];
  return sum;
}

double TailRing::ExactTailSum(int n) const {
  // Walk back from the newest sample: the part of the current segment written in
  // this pass, then whole segments, then the remainder of the oldest one.
  const int current = mPos / kSegment;
  const int written = mPos - current * kSegment;
  if (n <= written) return DirectSum(mPos - n, mPos);

  double sum = mSegmentAccum;
  int remaining = n - written;
  int segment = current;
  while (remaining > 0) {
    segment = segment == 0 ? SegmentCount() - 1 : segment - 1;
    const int end = SegmentEnd(segment);
    const int begin = segment * kSegment;
    // The current segment's unwritten part still holds the previous pass.
    const int available = segment == current ? end - mPos : end - begin;
    if (remaining < available || segment == current) {
      sum += DirectSum(end - remaining, end);
      break;
    }
    sum += mSegmentSums[static_cast<std::size_t>(segment)];
    remaining -= available;
  }
  return sum;
}
