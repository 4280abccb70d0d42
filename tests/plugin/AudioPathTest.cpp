#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "AllocationCounter.h"
#include "PluginFixture.h"

namespace {

using orveltest::HostEvent;
using AudioPath = orveltest::PluginFixture;

std::vector<double> Tone(int frames, double hz, double amplitude, double sampleRate) {
  std::vector<double> out(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i)
    out[static_cast<std::size_t>(i)] = amplitude * std::sin(2.0 * std::numbers::pi * hz * i / sampleRate);
  return out;
}

// The engine run by hand the way the plug-in should run it: chunks of at most chunkFrames,
// the given channel count, a mono signal duplicated into the second buffer.
struct Reference {
  Reference(double sampleRate, int chunkFrames) : chunk(chunkFrames) { engine.Prepare(sampleRate, chunkFrames); }

  // in1 may be null for a mono signal; in0 null means silence.
  void Run(const double* in0, const double* in1, int ch, int frames, const EngineSettings& s) {
    out[0].assign(static_cast<std::size_t>(frames), 0.0f);
    out[1].assign(static_cast<std::size_t>(frames), 0.0f);
    std::vector<float> b0(static_cast<std::size_t>(chunk)), b1(static_cast<std::size_t>(chunk));
    for (int offset = 0; offset < frames; offset += chunk) {
      const int n = std::min(chunk, frames - offset);
      for (int k = 0; k < n; ++k) {
        b0[static_cast<std::size_t>(k)] = in0 ? static_cast<float>(in0[offset + k]) : 0.0f;
        b1[static_cast<std::size_t>(k)] =
            ch == 2 ? static_cast<float>(in1[offset + k]) : b0[static_cast<std::size_t>(k)];
      }
      float* buffers[2] = {b0.data(), b1.data()};
      engine.Process(buffers, ch, n, s);
      std::copy_n(b0.begin(), n, out[0].begin() + offset);
      std::copy_n(b1.begin(), n, out[1].begin() + offset);
    }
  }

  int chunk;
  LoudnessEngine engine;
  std::vector<float> out[2];
};

// Index of the first sample where got differs from the widened reference, or -1.
int FirstMismatch(const std::vector<double>& got, const std::vector<float>& expected) {
  for (std::size_t i = 0; i < got.size(); ++i)
    if (got[i] != static_cast<double>(expected[i])) return static_cast<int>(i);
  return -1;
}

std::int32_t Blocks(const OrvelNormalizer& plug) { return plug.GetEngine().Snapshot().blockCounter.load(); }

TEST_F(AudioPath, BlocksBeforeAnyResetAreSilentOnEveryConnectedOutput) {
  std::vector<double> in = Tone(256, 1000.0, 0.5, 48000.0);
  std::vector<double> out0(256, 9.0), out1(256, 9.0);
  const double* inputs[2] = {in.data(), in.data()};
  double* outputs[2] = {out0.data(), out1.data()};
  plug->ProcessBuffers(inputs, 2, outputs, 2, 256);
  EXPECT_TRUE(std::all_of(out0.begin(), out0.end(), [](double s) { return s == 0.0; }));
  EXPECT_TRUE(std::all_of(out1.begin(), out1.end(), [](double s) { return s == 0.0; }));

  std::vector<double> untouched(4, 9.0);
  double* one[1] = {untouched.data()};
  plug->ProcessBuffers(inputs, 1, one, 1, 0);
  EXPECT_EQ(untouched[0], 9.0);
  EXPECT_EQ(Blocks(*plug), 0);
}

TEST_F(AudioPath, LongBlocksRunInWorkBufferChunksWithOneSettingsSnapshot) {
  struct Case {
    int resetBlock, frames, chunks;
  };
  // Work buffers hold the larger of the block size and 8192 frames.
  const Case cases[] = {{512, 10000, 2}, {64, 8192, 1}, {16384, 16384, 1}, {512, 16385, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "reset block " << c.resetBlock << ", " << c.frames << " frames");
    auto fresh = CreatePluginInstance(iplug::InstanceInfo{});
    fresh->SetBlockSize(c.resetBlock);
    ASSERT_TRUE(fresh->Reset());
    // A new input gain ramps over each engine call, so the chunk lengths show in the output.
    fresh->GetParam(kParamInputGain)->Set(6.0);
    EngineSettings s;
    fresh->FillEngineSettings(s);

    const std::vector<double> left = Tone(c.frames, 997.0, 0.4, 48000.0), right = Tone(c.frames, 3001.0, 0.2, 48000.0);
    std::vector<double> out0(left.size()), out1(left.size());
    const double* inputs[2] = {left.data(), right.data()};
    double* outputs[2] = {out0.data(), out1.data()};
    fresh->ProcessBuffers(inputs, 2, outputs, 2, c.frames);
    EXPECT_EQ(Blocks(*fresh), c.chunks);

    Reference ref(48000.0, std::max(c.resetBlock, 8192));
    ref.Run(left.data(), right.data(), 2, c.frames, s);
    EXPECT_EQ(FirstMismatch(out0, ref.out[0]), -1);
    EXPECT_EQ(FirstMismatch(out1, ref.out[1]), -1);
  }
}

TEST_F(AudioPath, ChannelLayoutsProcessWhatIsConnectedAndNeverReadAMissingInput) {
  struct Case {
    int nIn, nOut;
  };
  const Case cases[] = {{1, 1}, {2, 2}, {2, 1}, {1, 2}, {0, 1}, {0, 2}, {2, 0}};
  constexpr int kFrames = 4800;
  const std::vector<double> left = Tone(kFrames, 1000.0, 0.5, 48000.0), right = Tone(kFrames, 3000.0, 0.1, 48000.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nIn << " in, " << c.nOut << " out");
    auto fresh = CreatePluginInstance(iplug::InstanceInfo{});
    ASSERT_TRUE(fresh->Reset());
    EngineSettings s;
    fresh->FillEngineSettings(s);

    std::vector<double> out[2] = {std::vector<double>(kFrames, 9.0), std::vector<double>(kFrames, 9.0)};
    const double* inputs[2] = {left.data(), right.data()};
    double* outputs[2] = {out[0].data(), out[1].data()};
    fresh->ProcessBuffers(inputs, c.nIn, outputs, c.nOut, kFrames);

    if (c.nOut == 0) {
      EXPECT_EQ(Blocks(*fresh), 0);
      continue;
    }
    const int ch = c.nIn >= 2 && c.nOut >= 2 ? 2 : 1;
    Reference ref(48000.0, 8192);
    ref.Run(c.nIn > 0 ? left.data() : nullptr, right.data(), ch, kFrames, s);
    for (int i = 0; i < 2; ++i) {
      if (i < c.nOut)
        EXPECT_EQ(FirstMismatch(out[i], ref.out[std::min(i, ch - 1)]), -1) << "output " << i;
      else
        EXPECT_EQ(out[i][0], 9.0) << "output " << i << " is not connected";
    }
  }
}

TEST_F(AudioPath, ThirtyTwoBitBlocksGiveTheSixtyFourBitOutputUnconvertedAndAllocateNothing) {
  constexpr int kFrames = 12000;
  std::vector<float> left32(kFrames), right32(kFrames);
  std::vector<double> left(kFrames), right(kFrames);
  const std::vector<double> loud = Tone(kFrames, 997.0, 3.0, 48000.0), quiet = Tone(kFrames, 3001.0, 0.2, 48000.0);
  for (int k = 0; k < kFrames; ++k) {
    left32[k] = static_cast<float>(loud[k]);
    right32[k] = static_cast<float>(quiet[k]);
    left[k] = left32[k];
    right[k] = right32[k];
  }
  auto wide = CreatePluginInstance(iplug::InstanceInfo{});
  auto narrow = CreatePluginInstance(iplug::InstanceInfo{});
  for (OrvelNormalizer* p : {wide.get(), narrow.get()}) {
    p->GetParam(kParamCompOn)->Set(1.0);
    ASSERT_TRUE(p->Reset());
  }
  std::vector<double> out0(kFrames), out1(kFrames);
  std::vector<float> out32[2] = {std::vector<float>(kFrames), std::vector<float>(kFrames)};
  const orveltest::AllocationScope allocations;
  for (int offset = 0; offset < kFrames;) {
    const int frames = std::min(offset % 3 == 0 ? 512 : 9000, kFrames - offset);
    const double* in64[2] = {left.data() + offset, right.data() + offset};
    double* outs64[2] = {out0.data() + offset, out1.data() + offset};
    wide->ProcessBuffers(in64, 2, outs64, 2, frames);
    const float* in32[2] = {left32.data() + offset, right32.data() + offset};
    float* outs32[2] = {out32[0].data() + offset, out32[1].data() + offset};
    narrow->ProcessBuffers(in32, 2, outs32, 2, frames);
    offset += frames;
  }
  EXPECT_EQ(allocations.Count(), 0);
  EXPECT_EQ(FirstMismatch(out0, out32[0]), -1);
  EXPECT_EQ(FirstMismatch(out1, out32[1]), -1);
  EXPECT_EQ(Blocks(*narrow), Blocks(*wide));
}

TEST_F(AudioPath, ReportedLatencyIsTheEnginesDelayAndTheHostHearsOnlyOfChanges) {
  struct Case {
    double sampleRate;
    int latency;
  };
  const Case cases[] = {{44100.0, 153}, {48000.0, 161}, {96000.0, 252}};
  for (const Case& c : cases) {
    ASSERT_TRUE(plug->SetSampleRate(c.sampleRate));
    ASSERT_TRUE(plug->Reset());
    EXPECT_EQ(plug->GetLatency(), c.latency) << c.sampleRate;
    EXPECT_EQ(plug->GetLatency(), plug->GetEngine().LatencySamples()) << c.sampleRate;
    ASSERT_TRUE(plug->Reset());  // the same rate again: no notice
  }
  const std::vector<HostEvent> expected = {
      {HostEvent::kLatency, 153}, {HostEvent::kLatency, 161}, {HostEvent::kLatency, 252}};
  EXPECT_EQ(host.events, expected);
}

TEST_F(AudioPath, ProcessingAndRepeatedResetsOfTheSameSizeAllocateNothing) {
  ASSERT_TRUE(plug->Reset());
  constexpr int kFrames = 10000;
  const std::vector<double> left = Tone(kFrames, 440.0, 0.7, 48000.0), right = Tone(kFrames, 550.0, 0.7, 48000.0);
  std::vector<double> out0(kFrames), out1(kFrames);
  const double* inputs[2] = {left.data(), right.data()};
  double* outputs[2] = {out0.data(), out1.data()};
  plug->GetParam(kParamCompOn)->Set(1.0);
  plug->GetParam(kParamMode)->Set(kModeCustomC);

  const orveltest::AllocationScope processing;
  for (int frames : {512, kFrames, 1}) plug->ProcessBuffers(inputs, 2, outputs, 2, frames);
  plug->ProcessBuffers(inputs, 1, outputs, 2, 512);
  plug->ProcessBuffers(inputs, 0, outputs, 1, 512);
  EXPECT_EQ(processing.Count(), 0);

  const orveltest::AllocationScope reset;
  ASSERT_TRUE(plug->Reset());
  EXPECT_EQ(reset.Count(), 0);
}

}  // namespace
