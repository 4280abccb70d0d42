/*
 * Tests of how the processing side hands audio to a plug-in, driven through TestPlugin, which
 * records every block, and HostBuffers, which supplies host arrays. Before a successful Reset, or
 * after a failed one, ProcessBuffers writes silence and calls no ProcessBlock. After a successful
 * one, each block arrives whole, with connected channels capped by the configured layouts and the
 * rest null. Other tests cover refused sample rates and block sizes, the parsing of layout
 * strings, and latency reports that reach a RecordingHost only on change.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

#include "ChannelIO.h"
#include "IPlugProcessor.h"
#include "RecordingHost.h"
#include "TestPlugin.h"

namespace {

using orveltest::HostEvent;
using orveltest::TestPlugin;

// Two channels of host audio per side, filled with a marker value.
struct HostBuffers {
  // Inputs hold 0.5 and outputs 7.0, so a silenced output (0.0) and an untouched one (7.0) can be
  // told apart. The third pointer of each side reuses channel 0's memory.
  explicit HostBuffers(int frames)
      : in(2, std::vector<double>(static_cast<std::size_t>(frames), 0.5)),
        out(2, std::vector<double>(static_cast<std::size_t>(frames), 7.0)),
        inPtrs{in[0].data(), in[1].data(), in[0].data()},
        outPtrs{out[0].data(), out[1].data(), out[0].data()} {}
  std::vector<std::vector<double>> in, out;
  std::array<const double*, 3> inPtrs;  // a third pointer for hosts that offer too many
  std::array<double*, 3> outPtrs;
};

TEST(ProcessorContract, BlocksBeforeASuccessfulResetAreSilentAndNeverReachThePlugin) {
  TestPlugin plug;
  HostBuffers host(64);
  // No Reset has run yet, so the whole output must come back as zeros and no block may be
  // recorded.
  plug.ProcessBuffers(host.inPtrs.data(), 2, host.outPtrs.data(), 2, 64);
  EXPECT_TRUE(plug.blocks.empty());
  for (const auto& channel : host.out)
    for (double s : channel) ASSERT_EQ(s, 0.0);

  // OnReset throws while failReset is set, so Reset returns false and processing stays shut;
  // out[0] is refilled with 7.0 so the second silencing can be seen.
  plug.failReset = true;
  EXPECT_FALSE(plug.Reset());
  EXPECT_FALSE(plug.IsReset());
  host.out[0].assign(64, 7.0);
  plug.ProcessBuffers(host.inPtrs.data(), 2, host.outPtrs.data(), 2, 64);
  EXPECT_TRUE(plug.blocks.empty());
  EXPECT_EQ(host.out[0][10], 0.0);
}

TEST(ProcessorContract, ResetSeesTheHostSettingsAndOpensProcessingUntilAFailedReset) {
  TestPlugin plug;
  EXPECT_TRUE(plug.SetSampleRate(96000.0));
  EXPECT_TRUE(plug.SetBlockSize(256));
  // OnReset copies the sample rate and block size as they stand at the moment of Reset, so the
  // values set just before it must show up.
  ASSERT_TRUE(plug.Reset());
  EXPECT_EQ(plug.resets, 1);
  EXPECT_EQ(plug.resetSampleRate, 96000.0);
  EXPECT_EQ(plug.resetBlockSize, 256);

  HostBuffers host(100);
  plug.ProcessBuffers(host.inPtrs.data(), 2, host.outPtrs.data(), 2, 100);
  ASSERT_EQ(plug.blocks.size(), 1u);
  EXPECT_EQ(plug.blocks[0].nFrames, 100);  // longer than the block size: passed whole

  // A failed Reset after a good one shuts processing again: the block count stays at one.
  plug.failReset = true;
  EXPECT_FALSE(plug.Reset());
  plug.ProcessBuffers(host.inPtrs.data(), 2, host.outPtrs.data(), 2, 100);
  EXPECT_EQ(plug.blocks.size(), 1u);
}

TEST(ProcessorContract, InvalidSampleRatesAndBlockSizesAreRefused) {
  TestPlugin plug;
  for (double rate : {0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    EXPECT_FALSE(plug.SetSampleRate(rate)) << rate;
  for (int frames : {0, -64}) EXPECT_FALSE(plug.SetBlockSize(frames)) << frames;
  // Each refused value leaves the earlier setting as it was, so the starting values remain.
  EXPECT_EQ(plug.GetSampleRate(), 48000.0);
  EXPECT_EQ(plug.GetBlockSize(), 512);
}

TEST(ProcessorContract, ConnectedChannelsArePassedAndTheRestAreNull) {
  struct Case {
    int nIn, nOut;
    bool nullLists;
    int expectIn, expectOut;
  };
  // TestConfig allows at most two channels per side. Three is capped to two, -1 counts as zero,
  // and null lists count as zero on both sides. The host's third pointer is never passed on.
  const Case cases[] = {
      {2, 2, false, 2, 2}, {1, 1, false, 1, 1}, {2, 1, false, 2, 1},  {1, 2, false, 1, 2},
      {0, 2, false, 0, 2}, {3, 3, false, 2, 2}, {-1, 2, false, 0, 2}, {2, 2, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nIn << " in, " << c.nOut << " out, null lists " << c.nullLists);
    TestPlugin plug;
    ASSERT_TRUE(plug.Reset());
    HostBuffers host(32);
    plug.ProcessBuffers(c.nullLists ? nullptr : host.inPtrs.data(), c.nIn, c.nullLists ? nullptr : host.outPtrs.data(),
                        c.nOut, 32);
    ASSERT_EQ(plug.blocks.size(), 1u);
    const TestPlugin::Block& block = plug.blocks[0];
    EXPECT_EQ(block.nIn, c.expectIn);
    EXPECT_EQ(block.nOut, c.expectOut);
    // Record always stores MaxNChannels entries, two here, whatever the host offered. The
    // unconnected ones are null.
    ASSERT_EQ(block.inputs.size(), 2u);
    ASSERT_EQ(block.outputs.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      // Connected channels carry the host's own pointers, the same addresses that were passed in.
      EXPECT_EQ(block.inputs[i], i < c.expectIn ? host.inPtrs[i] : nullptr) << "input " << i;
      EXPECT_EQ(block.outputs[i], i < c.expectOut ? host.outPtrs[i] : nullptr) << "output " << i;
    }
  }
}

TEST(ProcessorContract, ThirtyTwoBitBlocksReachTheThirtyTwoBitProcessBlockWithTheHostsOwnArrays) {
  TestPlugin plug;
  std::vector<float> in(16, 0.5f), out0(16, 7.0f), out1(16, 7.0f);
  const float* inputs[1] = {in.data()};
  float* outputs[2] = {out0.data(), out1.data()};
  // Float buffers take the same gate as double ones: before a reset both outputs are zeroed.
  plug.ProcessBuffers(inputs, 1, outputs, 2, 16);  // before a reset: silence
  EXPECT_TRUE(plug.blocks32.empty());
  EXPECT_EQ(out0, std::vector<float>(16, 0.0f));
  EXPECT_EQ(out1, std::vector<float>(16, 0.0f));

  ASSERT_TRUE(plug.Reset());
  plug.ProcessBuffers(inputs, 1, outputs, 2, 16);
  EXPECT_TRUE(plug.blocks.empty());
  ASSERT_EQ(plug.blocks32.size(), 1u);
  const TestPlugin::BlockOf<float>& block = plug.blocks32[0];
  EXPECT_EQ(block.nFrames, 16);
  EXPECT_EQ(block.nIn, 1);
  EXPECT_EQ(block.nOut, 2);
  // One input is connected, so the second input entry is null and both outputs pass through.
  EXPECT_EQ(block.inputs, (std::vector<const float*>{in.data(), nullptr}));
  EXPECT_EQ(block.outputs, (std::vector<float*>{out0.data(), out1.data()}));
}

TEST(ProcessorContract, EmptyBlocksReachNothing) {
  TestPlugin plug;
  ASSERT_TRUE(plug.Reset());
  HostBuffers host(8);
  // Zero and negative frame counts are dropped before anything runs: nothing is recorded, and the
  // output keeps its 7.0 instead of being silenced.
  for (int frames : {0, -5}) plug.ProcessBuffers(host.inPtrs.data(), 2, host.outPtrs.data(), 2, frames);
  EXPECT_TRUE(plug.blocks.empty());
  EXPECT_EQ(host.out[0][0], 7.0);
}

TEST(ProcessorContract, ChannelLayoutsAreParsedFromTheConfiguration) {
  struct Case {
    const char* text;
    std::vector<std::pair<int, int>> layouts;
    int maxIn, maxOut;
  };
  const Case cases[] = {
      {"1-1 2-2", {{1, 1}, {2, 2}}, 2, 2},
      {"0-2", {{0, 2}}, 0, 2},
      {"", {}, 0, 0},
      {"1-1 x-2 3- -1 4-4x 2-1", {{1, 1}, {2, 1}}, 2, 1},
  };
  for (const Case& c : cases) {
    const std::vector<iplug::ChannelIO> parsed = iplug::ParseChannelIO(c.text);
    std::vector<std::pair<int, int>> got;
    for (const iplug::ChannelIO& io : parsed) got.emplace_back(io.nInputs, io.nOutputs);
    EXPECT_EQ(got, c.layouts) << c.text;
    EXPECT_EQ(iplug::MaxNChannels(parsed, iplug::kInput), c.maxIn) << c.text;
    EXPECT_EQ(iplug::MaxNChannels(parsed, iplug::kOutput), c.maxOut) << c.text;
  }
}

TEST(ProcessorContract, TheHostHearsOfTheLatencyOnlyWhenItChanges) {
  TestPlugin plug;
  orveltest::RecordingHost host;
  plug.SetHostConnection(&host);
  // The starting 48 comes from TestConfig. Setting 48 or 120 a second time brings no event, and -5
  // brings none either, so only 120 and 0 are reported.
  EXPECT_EQ(plug.GetLatency(), 48);
  plug.SetLatency(48);
  plug.SetLatency(120);
  plug.SetLatency(120);
  plug.SetLatency(-5);
  plug.SetLatency(0);
  const std::vector<HostEvent> expected = {{HostEvent::kLatency, 120}, {HostEvent::kLatency, 0}};
  EXPECT_EQ(host.events, expected);
  EXPECT_EQ(plug.GetLatency(), 0);

  // With no host connection the value still changes, and nothing more reaches the old host.
  plug.SetHostConnection(nullptr);
  plug.SetLatency(64);
  EXPECT_EQ(plug.GetLatency(), 64);
  EXPECT_EQ(host.events.size(), 2u);
}

}  // namespace
