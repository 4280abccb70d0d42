#pragma once
// Feeds a stereo test signal through a LoudnessEngine block by block.
#include <algorithm>
#include <functional>
#include <vector>

#include "LoudnessEngine.h"
#include "Signals.h"

namespace orveltest {

// Runs `in` through `engine` in blocks of `blockSize` frames (the last one may be
// shorter); after each block calls onBlock(framesDone). Returns the output.
inline StereoSignal FeedEngine(LoudnessEngine& engine, const StereoSignal& in, int blockSize,
                               const EngineSettings& settings, int channels = 2,
                               const std::function<void(int)>& onBlock = {}) {
  StereoSignal out = in;
  for (int done = 0; done < in.Frames();) {
    const int n = std::min(blockSize, in.Frames() - done);
    float* buffers[2] = {out.left.data() + done, (channels == 1 ? out.left : out.right).data() + done};
    std::vector<float> monoCopy;
    if (channels == 1) {
      monoCopy.assign(buffers[0], buffers[0] + n);
      buffers[1] = monoCopy.data();
    }
    engine.Process(buffers, channels, n, settings);
    done += n;
    if (onBlock) onBlock(done);
  }
  return out;
}

// Settings for pure measurement: no normalisation, compressor off.
inline EngineSettings MeasuringSettings(int mode = kModeIntegrated) {
  EngineSettings s;
  s.normalize = false;
  s.mode = mode;
  return s;
}

}  // namespace orveltest
