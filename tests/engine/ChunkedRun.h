#pragma once
// Runs a two-channel stage of the limiter path over a whole signal in place, in
// chunks whose lengths are taken in turn from a list.
#include <algorithm>
#include <array>
#include <vector>

namespace orveltest {

using Stereo = std::array<std::vector<float>, 2>;

// process(buffers, frames) works in place and returns a gain; the result is the
// smallest over all chunks.
template <class Process>
double RunInChunks(Stereo& io, const std::vector<int>& sizes, Process process) {
  const int n = static_cast<int>(io[0].size());
  double smallest = 1.0;
  std::size_t next = 0;
  for (int at = 0; at < n;) {
    const int len = std::min(sizes[next++ % sizes.size()], n - at);
    float* buffers[2] = {io[0].data() + at, io[1].data() + at};
    smallest = std::min(smallest, process(buffers, len));
    at += len;
  }
  return smallest;
}

}  // namespace orveltest
