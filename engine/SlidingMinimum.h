#pragma once
// The smallest of the newest `Length()` values of a stream, by blocks of that
// length: the running minimum of the current block and the suffix minima of the
// previous one. Exact, and the same few operations for every value whatever the
// signal; closing a block costs one pass over it. The limiters' look-ahead minimum
// of their needed gains.
//
// Assign allocates only when the length grows; Next runs on the audio thread.
#include <algorithm>
#include <vector>

template <class T>
class SlidingMinimum {
 public:
  // length (at least 1) values of `fill` before the first one pushed.
  void Assign(int length, T fill) {
    mLength = std::max(length, 1);
    mValues.assign(static_cast<std::size_t>(mLength), fill);
    mSuffix.assign(static_cast<std::size_t>(mLength), fill);
    mPrefix = fill;
    mPos = 0;
  }

  // Pushes v; returns the smallest of v and the Length() - 1 values before it.
  T Next(T v) noexcept {
    mValues[mPos] = v;
    mPrefix = mPos == 0 ? v : std::min(mPrefix, v);
    const T smallest = mPos + 1 == mLength ? mPrefix : std::min(mSuffix[mPos + 1], mPrefix);
    if (++mPos == mLength) {
      // The block is complete: its suffix minima serve the next block.
      T run = mValues[mLength - 1];
      mSuffix[mLength - 1] = run;
      for (int j = mLength - 2; j >= 0; --j) mSuffix[j] = run = std::min(mValues[j], run);
      mPos = 0;
    }
    return smallest;
  }

  int Length() const { return mLength; }

 private:
  std::vector<T> mValues;  // this block's values, by position
  std::vector<T> mSuffix;  // mSuffix[j]: smallest value of the previous block from position j on
  T mPrefix{};             // smallest value of this block so far
  int mLength = 1;
  int mPos = 0;
};
