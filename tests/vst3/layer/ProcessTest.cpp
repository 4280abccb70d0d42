#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "AudioBlock.h"
#include "LayerFixture.h"

namespace vst3test {
namespace {

constexpr int kLatency48k = 48;  // the layer plug-in's latency at 48 kHz

using Processing = LayerFixture;

// A signal of distinct values per channel: a sine at a frequency per channel.
std::vector<std::vector<double>> Sines(int channels, int frames) {
  std::vector<std::vector<double>> signal(static_cast<std::size_t>(channels), std::vector<double>(static_cast<std::size_t>(frames)));
  for (int c = 0; c < channels; ++c)
    for (int k = 0; k < frames; ++k)
      signal[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)] = 0.5 * std::sin(0.01 * (c + 1) * k + 0.3);
  return signal;
}

TEST_F(Processing, HostChangesApplyFromTheStartOfTheBlockTheyArriveIn) {
  Setup();
  AudioBlock block(true, 2, 256);
  block.changes.Add(kLayerGain, 0, Normalized(kLayerGain, -12.0));
  block.changes.Add(kLayerGain, 200, Normalized(kLayerGain, 6.0));  // the last point counts
  block.changes.Add(iplug::kBypassParamId, 100, 0.0);
  ASSERT_EQ(effect->process(block.Data()), Steinberg::kResultOk);
  EXPECT_DOUBLE_EQ(plug->blockGainDb, 6.0);
  EXPECT_DOUBLE_EQ(plug->GetParam(kLayerGain)->Value(), 6.0);
}

TEST_F(Processing, AParameterFlushWithoutAudioStillAppliesTheChanges) {
  Setup();
  AudioBlock block(true, 2, 64);
  block.changes.Add(kLayerSwitch, 0, 1.0);
  Steinberg::Vst::ProcessData& data = block.Data();
  data.numSamples = 0;
  data.numInputs = data.numOutputs = 0;
  ASSERT_EQ(effect->process(data), Steinberg::kResultOk);
  EXPECT_EQ(plug->GetParam(kLayerSwitch)->Value(), 1.0);
}

TEST_F(Processing, ThirtyTwoAndSixtyFourBitAudioGiveTheSameResult) {
  plug->GetParam(kLayerGain)->Set(-6.0);
  const std::vector<std::vector<double>> input = Sines(2, 2000);
  std::vector<std::vector<double>> outputs[2];
  for (bool is64 : {false, true}) {
    Setup(48000.0, 512, is64);
    outputs[is64] = RunThrough(*effect, input, 512, is64);
  }
  const double gain = std::pow(10.0, -6.0 / 20.0);
  for (std::size_t c = 0; c < 2; ++c) {
    for (std::size_t k = kLatency48k; k < input[c].size(); ++k) {
      ASSERT_NEAR(outputs[1][c][k], gain * input[c][k - kLatency48k], 1e-12) << c << " " << k;
      ASSERT_NEAR(outputs[0][c][k], outputs[1][c][k], 1e-7) << c << " " << k;
    }
  }
}

TEST_F(Processing, AudioReachesThePlugInInTheHostsSampleWidth) {
  for (bool is64 : {false, true}) {
    SCOPED_TRACE(is64 ? "64-bit" : "32-bit");
    Setup(48000.0, 512, is64);
    plug->blocks32 = plug->blocks64 = 0;
    RunThrough(*effect, Sines(2, 1000), 512, is64);
    EXPECT_EQ(plug->blocks32, is64 ? 0 : 2);
    EXPECT_EQ(plug->blocks64, is64 ? 2 : 0);
    effect->setProcessing(false);
    effect->setActive(false);
  }
}

TEST_F(Processing, BlocksLongerThanTheAnnouncedLargestArePassedOnInPieces) {
  Setup(48000.0, 64);
  const std::vector<std::vector<double>> input = Sines(2, 1000);
  const std::vector<std::vector<double>> output = RunThrough(*effect, input, 1000, true);
  EXPECT_EQ(plug->largestBlock, 64);
  for (std::size_t c = 0; c < 2; ++c)
    for (std::size_t k = kLatency48k; k < 1000; ++k) ASSERT_DOUBLE_EQ(output[c][k], input[c][k - kLatency48k]);
}

TEST_F(Processing, AMonoArrangementProcessesOneChannel) {
  Steinberg::Vst::SpeakerArrangement mono = Steinberg::Vst::SpeakerArr::kMono;
  ASSERT_EQ(effect->setBusArrangements(&mono, 1, &mono, 1), Steinberg::kResultTrue);
  Setup();
  const std::vector<std::vector<double>> input = Sines(1, 300);
  const std::vector<std::vector<double>> output = RunThrough(*effect, input, 300, false);
  for (std::size_t k = kLatency48k; k < 300; ++k) ASSERT_NEAR(output[0][k], input[0][k - kLatency48k], 1e-7);
}

TEST_F(Processing, BypassPassesTheInputDelayedByTheReportedLatencyAlsoInPlace) {
  for (bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace);
    effect->setParamNormalized(iplug::kBypassParamId, 1.0);
    plug->GetParam(kLayerGain)->Set(-20.0);
    Setup(96000.0);
    ASSERT_EQ(effect->getLatencySamples(), 96u);
    const std::vector<std::vector<double>> input = Sines(2, 700);
    const std::vector<std::vector<double>> output = RunThrough(*effect, input, 100, true, inPlace);
    for (std::size_t c = 0; c < 2; ++c) {
      for (std::size_t k = 0; k < 96; ++k) ASSERT_EQ(output[c][k], 0.0);
      for (std::size_t k = 96; k < 700; ++k) ASSERT_EQ(output[c][k], input[c][k - 96]);
    }
  }
}

TEST_F(Processing, SwitchingBypassFadesBetweenAlignedSignalsWithoutAJump) {
  plug->GetParam(kLayerGain)->Set(20.0 * std::log10(0.5));
  Setup();
  const int frames = 4800;
  const std::vector<std::vector<double>> input = Sines(1, frames);
  std::vector<double> ratio;  // output over the delayed input, where that is not near zero
  for (int offset = 0, block = 0; offset < frames; offset += 128, ++block) {
    AudioBlock audio(true, 1, std::min(128, frames - offset));
    for (int k = 0; k < audio.Frames(); ++k) audio.SetInput(0, k, input[0][static_cast<std::size_t>(offset + k)]);
    if (block == 10) audio.changes.Add(iplug::kBypassParamId, 0, 1.0);
    effect->process(audio.Data());
    for (int k = 0; k < audio.Frames(); ++k) {
      const int n = offset + k;
      const double delayed = n >= kLatency48k ? input[0][static_cast<std::size_t>(n - kLatency48k)] : 0.0;
      if (std::fabs(delayed) > 0.05) ratio.push_back(audio.Output(0, k) / delayed);
    }
  }
  ASSERT_GT(ratio.size(), 1000u);
  EXPECT_NEAR(ratio.front(), 0.5, 1e-12);
  EXPECT_NEAR(ratio.back(), 1.0, 1e-12);
  const double fadeFrames = iplug::kBypassFadeSeconds * 48000.0;
  int fading = 0;
  for (std::size_t i = 1; i < ratio.size(); ++i) {
    ASSERT_GE(ratio[i], ratio[i - 1] - 1e-12) << i;                  // one way, never back
    ASSERT_LE(ratio[i] - ratio[i - 1], 0.5 / fadeFrames * 40) << i;  // no jump (gaps near zero crossings)
    fading += ratio[i] > 0.5 + 1e-9 && ratio[i] < 1.0 - 1e-9;
  }
  EXPECT_GT(fading, fadeFrames / 2);  // really faded, not switched
}

TEST_F(Processing, ProcessingAndResetsWithUnchangedSizesAllocateNothing) {
  Setup();
  AudioBlock block(false, 2, 512);
  block.changes.Add(kLayerGain, 0, 0.25);
  block.changes.Add(iplug::kBypassParamId, 0, 1.0);
  Steinberg::Vst::ProcessData& data = block.Data();
  Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, 512, 48000.0};
  const orveltest::AllocationScope allocations;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(effect->process(data), Steinberg::kResultOk);
  ASSERT_EQ(effect->setProcessing(false), Steinberg::kResultOk);
  ASSERT_EQ(effect->setActive(false), Steinberg::kResultOk);
  ASSERT_EQ(effect->setupProcessing(setup), Steinberg::kResultOk);
  ASSERT_EQ(effect->setActive(true), Steinberg::kResultOk);
  EXPECT_EQ(allocations.Count(), 0);
  EXPECT_EQ(plug->resets, 3);
}

TEST_F(Processing, AFailedResetIsReportedAndLeavesTheOutputSilent) {
  plug->failReset = true;
  Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample64, 256, 48000.0};
  EXPECT_EQ(effect->setupProcessing(setup), Steinberg::kResultFalse);
  EXPECT_EQ(effect->setActive(true), Steinberg::kResultFalse);
  effect->setParamNormalized(iplug::kBypassParamId, 1.0);
  AudioBlock block(true, 2, 256, true);
  for (int k = 0; k < 256; ++k) block.SetInput(0, k, 0.5);
  EXPECT_EQ(effect->process(block.Data()), Steinberg::kResultOk);
  for (int k = 0; k < 256; ++k) ASSERT_EQ(block.Output(0, k), 0.0);

  plug->failReset = false;
  EXPECT_EQ(effect->setActive(true), Steinberg::kResultOk);  // a later activation tries again
  EXPECT_EQ(plug->resets, 1);
}

}  // namespace
}  // namespace vst3test
