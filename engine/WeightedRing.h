#pragma once
// The newest Length() weighted samples of one channel, written in runs: the storage
// and the write side that PowerRing and TailRing share. Push writes samples; Skip
// moves on and keeps the stored ones (a channel absent from a block). Every run ends
// at the ring's wrap or earlier where the ring's sums need it (Ring::RunLength); the
// ring's WriteRun takes the run's samples from the write position on, keeping its
// sums in locals, and its EndRun settles them once the position has moved past the
// run (before it wraps to 0). Audio thread only; Assign allocates only when the ring
// grows.
#include <algorithm>
#include <vector>

template <class Ring>
class WeightedRing {
 public:
  // Writes count samples.
  void Push(const float* y, int count) {
    Write(count, [y](int i, float) { return y[i]; });
  }
  // Moves on count positions and keeps the stored samples.
  void Skip(int count) {
    Write(count, [](int, float stored) { return stored; });
  }

  int Length() const { return mLength; }
  int Position() const { return mPos; }
  float At(int index) const { return mData[index]; }

 protected:
  // n zeros (at least 1), position 0.
  void AssignStorage(int n) {
    mData.assign(static_cast<std::size_t>(n < 1 ? 1 : n), 0.0f);
    mLength = static_cast<int>(mData.size());
    mPos = 0;
  }

  std::vector<float> mData;  // empty until Assign
  int mLength = 1;
  int mPos = 0;  // next write position

 private:
  // next(i, stored): the sample to write at the i-th position of the call.
  template <class Source>
  void Write(int count, Source next) {
    Ring& ring = static_cast<Ring&>(*this);
    for (int done = 0; done < count;) {
      const int run = ring.RunLength(std::min(count - done, mLength - mPos));
      ring.WriteRun(run, [&next, done](int i, float stored) { return next(done + i, stored); });
      done += run;
      mPos += run;
      ring.EndRun(run);
      if (mPos == mLength) mPos = 0;
    }
  }
};
