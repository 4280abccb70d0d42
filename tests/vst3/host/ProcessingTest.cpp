#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "HostFixture.h"
#include "ebur128.h"

namespace vst3test {
namespace {

using Steinberg::kResultOk;

constexpr double kRate = 48000.0;

// Index of the largest magnitude.
std::size_t PeakIndex(const std::vector<double>& signal) {
  std::size_t peak = 0;
  for (std::size_t k = 1; k < signal.size(); ++k)
    if (std::fabs(signal[k]) > std::fabs(signal[peak])) peak = k;
  return peak;
}

struct Format {
  int channels;
  bool is64;
};

void PrintTo(const Format& format, std::ostream* os) {
  *os << format.channels << " channel(s), " << (format.is64 ? 64 : 32) << "-bit";
}

class NeutralPath : public HostFixture, public testing::WithParamInterface<Format> {};

// Without normalising, compressing or limiting, the plug-in's audio is its input, later by
// exactly the reported latency (up to the oversampling filters' ripple).
TEST_P(NeutralPath, PassesAQuietSignalUnchangedButDelayedByTheReportedLatency) {
  const Format format = GetParam();
  std::unique_ptr<Effect> effect = CreateEffect();
  ASSERT_TRUE(effect->component);
  effect->SetPlain(kNormalize, 0.0);
  ASSERT_TRUE(effect->Start(format.channels, kRate, 512, format.is64));
  const int latency = static_cast<int>(effect->processor->getLatencySamples());
  ASSERT_GT(latency, 0);

  const std::vector<std::vector<double>> input = TestSignal(format.channels, 9600, kRate);
  const std::vector<std::vector<double>> output = RunThrough(*effect->processor, input, 512, format.is64);
  for (std::size_t c = 0; c < input.size(); ++c) {
    double worst = 0.0;
    for (std::size_t k = 4800; k < input[c].size(); ++k)
      worst = std::max(worst, std::fabs(output[c][k] - input[c][k - static_cast<std::size_t>(latency)]));
    EXPECT_LT(worst, 1e-3) << "channel " << c;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, NeutralPath,
                         testing::Values(Format{1, false}, Format{1, true}, Format{2, false}, Format{2, true}),
                         [](const testing::TestParamInfo<Format>& format) {
                           return std::string(format.param.channels == 1 ? "Mono" : "Stereo") +
                                  (format.param.is64 ? "64" : "32");
                         });

using Processing = HostFixture;

// The gain rider steps once per processed piece, so this runs without it; the compressor
// and the limiter work sample by sample.
TEST_F(Processing, ALongBlockGivesTheSameAudioAsShortOnes) {
  std::unique_ptr<Effect> whole = CreateEffect();
  std::unique_ptr<Effect> pieces = CreateEffect();
  ASSERT_TRUE(whole->component && pieces->component);
  for (Effect* effect : {whole.get(), pieces.get()}) {
    effect->SetPlain(kNormalize, 0.0);
    effect->SetPlain(kCompOn, 1.0);
    ASSERT_TRUE(effect->Start(2, kRate, 512, true));
  }
  std::vector<std::vector<double>> input = TestSignal(2, 30000, kRate);
  for (auto& channel : input)
    for (double& s : channel) s *= 12.0;  // loud enough for the compressor and the limiter to act
  const std::vector<std::vector<double>> one = RunThrough(*whole->processor, input, 10000, true);
  const std::vector<std::vector<double>> many = RunThrough(*pieces->processor, input, 512, true);
  EXPECT_EQ(one, many);
  double peak = 0.0;
  for (const auto& channel : one)
    for (double s : channel) peak = std::max(peak, std::fabs(s));
  EXPECT_GT(peak, 0.5);
  EXPECT_LT(peak, 0.97);  // the limiter held the 1.2 peaks under its ceiling of -0.3 dBFS
}

// The plug-in's engine works on 32-bit samples, so a 64-bit host that sends 32-bit values
// hears what a 32-bit host hears, up to the rounding of the bypass's cross-fade.
TEST_F(Processing, ThirtyTwoBitHostsGetTheSixtyFourBitOutputRounded) {
  for (bool inPlace : {false, true}) {
    SCOPED_TRACE(inPlace ? "in place" : "separate arrays");
    std::unique_ptr<Effect> effects[2] = {CreateEffect(), CreateEffect()};
    for (bool is64 : {false, true}) {
      ASSERT_TRUE(effects[is64]->component);
      effects[is64]->SetPlain(kCompOn, 1.0);
      ASSERT_TRUE(effects[is64]->Start(2, kRate, 512, is64));
    }
    std::vector<std::vector<double>> input = TestSignal(2, 24000, kRate);
    for (auto& channel : input)
      for (double& s : channel) s = static_cast<float>(s * 12.0);  // values a 32-bit host can send
    std::vector<std::vector<double>> outputs[2];
    for (bool is64 : {false, true}) {
      std::vector<std::vector<double>>& output = outputs[is64];
      output.assign(2, {});
      // Blocks of 512 and longer ones, the bypass switched on and off on the way.
      for (int offset = 0, b = 0; offset < 24000; ++b) {
        const int frames = std::min(b % 3 == 2 ? 1000 : 512, 24000 - offset);
        AudioBlock block(is64, 2, frames, inPlace);
        for (std::size_t c = 0; c < 2; ++c)
          for (int k = 0; k < frames; ++k)
            block.SetInput(static_cast<int>(c), k, input[c][static_cast<std::size_t>(offset + k)]);
        if (b == 10 || b == 20) block.changes.Add(kBypassId, 0, b == 10 ? 1.0 : 0.0);
        ASSERT_EQ(effects[is64]->processor->process(block.Data()), kResultOk);
        for (int c = 0; c < 2; ++c)
          for (int k = 0; k < frames; ++k) output[static_cast<std::size_t>(c)].push_back(block.Output(c, k));
        offset += frames;
      }
    }
    int fading = 0;
    for (std::size_t c = 0; c < 2; ++c) {
      for (std::size_t k = 0; k < outputs[0][c].size(); ++k) {
        ASSERT_EQ(outputs[0][c][k], static_cast<float>(outputs[1][c][k])) << c << " " << k;
        fading += outputs[1][c][k] != static_cast<float>(outputs[1][c][k]);
      }
    }
    EXPECT_GT(fading, 0);  // the fades were there to round
  }
}

TEST_F(Processing, AnImpulseComesOutAtTheReportedLatencyProcessedOrBypassed) {
  for (bool bypass : {false, true}) {
    SCOPED_TRACE(bypass);
    std::unique_ptr<Effect> effect = CreateEffect();
    ASSERT_TRUE(effect->component);
    effect->SetPlain(kNormalize, 0.0);
    effect->SetPlain(kBypassId, bypass ? 1.0 : 0.0);
    ASSERT_TRUE(effect->Start(2, kRate, 256, true));
    const auto latency = static_cast<std::size_t>(effect->processor->getLatencySamples());
    std::vector<std::vector<double>> input(2, std::vector<double>(2048, 0.0));
    input[0][300] = input[1][300] = 0.25;
    const std::vector<std::vector<double>> output = RunThrough(*effect->processor, input, 256, true);
    EXPECT_EQ(PeakIndex(output[0]), 300 + latency);
    EXPECT_EQ(PeakIndex(output[1]), 300 + latency);
    if (bypass) {
      EXPECT_EQ(output[0][300 + latency], 0.25);
    }
  }
}

// The short-term loudness (BS.1770, libebur128) of the last 3 s of a stereo signal, LUFS.
double ShortTermLoudnessAtTheEnd(const std::vector<std::vector<double>>& signal, double sampleRate) {
  ebur128_state* meter = ebur128_init(2, static_cast<unsigned long>(sampleRate), EBUR128_MODE_S);
  const std::size_t frames = signal[0].size();
  std::vector<double> interleaved;
  for (std::size_t k = frames - static_cast<std::size_t>(3.0 * sampleRate); k < frames; ++k)
    interleaved.insert(interleaved.end(), {signal[0][k], signal[1][k]});
  ebur128_add_frames_double(meter, interleaved.data(), interleaved.size() / 2);
  double loudness = 0.0;
  ebur128_loudness_shortterm(meter, &loudness);
  ebur128_destroy(&meter);
  return loudness;
}

// The gain rider brings a signal up or down to the target loudness, measured by a reference
// meter over the last 3 s, and the limiter holds every output sample under the ceiling, also
// when the target would need louder peaks than the ceiling allows.
TEST_F(Processing, TheOutputReachesTheTargetLoudnessUnderTheCeiling) {
  const struct {
    const char* name;
    double target, ceiling;
    bool reachable;
  } table[] = {{"target -14 LUFS", -14.0, -0.3, true},
               {"target -23 LUFS", -23.0, -0.3, true},
               {"target -5 LUFS over a ceiling of -6 dBFS", -5.0, -6.0, false}};
  const std::vector<std::vector<double>> input = TestSignal(2, 8 * 48000, kRate);  // about -22 LUFS
  for (const auto& c : table) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Effect> effect = CreateEffect();
    ASSERT_TRUE(effect->component);
    effect->SetPlain(kMode, 1.0);  // Short: the rider follows a 3 s window
    effect->SetPlain(kTargetLufs, c.target);
    effect->SetPlain(kCeiling, c.ceiling);
    ASSERT_TRUE(effect->Start(2, kRate, 512, true));
    const std::vector<std::vector<double>> output = RunThrough(*effect->processor, input, 512, true);
    const double loudness = ShortTermLoudnessAtTheEnd(output, kRate);
    if (c.reachable) {
      EXPECT_NEAR(loudness, c.target, 1.0);
    } else {
      EXPECT_LT(loudness, c.target - 0.5);
    }
    double peak = 0.0;
    for (const auto& channel : output)
      for (double sample : channel) peak = std::max(peak, std::fabs(sample));
    EXPECT_LE(peak, std::pow(10.0, c.ceiling / 20.0) * (1.0 + 1e-6));
  }
}

TEST_F(Processing, ALatencyChangeRestartsTheComponentOnceAndNoUnchangedOne) {
  std::unique_ptr<Effect> effect = CreateEffect();
  ASSERT_TRUE(effect->component);
  // Before any set-up the plug-in declares its real delay at 48 kHz, so setting up
  // there changes nothing.
  const Steinberg::uint32 declared = effect->processor->getLatencySamples();
  ASSERT_TRUE(effect->Start(2, kRate, 512, true));
  const Steinberg::uint32 at48k = effect->processor->getLatencySamples();
  EXPECT_EQ(at48k, declared);
  EXPECT_EQ(handler.Restarts(Steinberg::Vst::kLatencyChanged), 0);

  for (double rate : {kRate, 96000.0}) {
    effect->processor->setProcessing(false);
    effect->component->setActive(false);
    ASSERT_TRUE(effect->Start(2, rate, 1024, false));
  }
  EXPECT_EQ(handler.Restarts(Steinberg::Vst::kLatencyChanged), 1);
  EXPECT_NE(effect->processor->getLatencySamples(), at48k);
}

// A host may send a block whose input bus carries one channel while the output stays
// stereo; the plug-in then processes that block as mono. The next stereo block's second
// channel must not bring back audio that no limiter saw.
TEST_F(Processing, ChangesOfTheInputChannelCountNeverLetUnlimitedAudioOut) {
  const double ceiling = std::pow(10.0, -0.3 / 20.0);  // the default
  const std::vector<std::vector<int>> sequences = {{2, 2, 1, 2}, {2, 1, 2, 1, 2}, {1, 1, 2, 2, 1, 2}};
  for (const std::vector<int>& counts : sequences) {
    SCOPED_TRACE(testing::Message() << "sequence of " << counts.size());
    std::unique_ptr<Effect> effect = CreateEffect();
    ASSERT_TRUE(effect->component);
    ASSERT_TRUE(effect->Start(2, kRate, 512, true));
    std::mt19937 random(4);
    std::uniform_real_distribution<double> loud(-4.0, 4.0);  // +12 dBFS noise
    double peak = 0.0;
    for (std::size_t b = 0; b < 90; ++b) {
      AudioBlock block(true, 2, 512);
      for (int c = 0; c < 2; ++c)
        for (int k = 0; k < 512; ++k) block.SetInput(c, k, loud(random));
      Steinberg::Vst::ProcessData& data = block.Data();
      data.inputs[0].numChannels = counts[b % counts.size()];
      ASSERT_EQ(effect->processor->process(data), kResultOk);
      for (int c = 0; c < 2; ++c)
        for (int k = 0; k < 512; ++k) peak = std::max(peak, std::fabs(block.Output(c, k)));
    }
    EXPECT_LE(peak, ceiling * (1.0 + 1e-6));
    EXPECT_GT(peak, 0.5 * ceiling);
  }
}

TEST_F(Processing, HostChangesApplyFromTheStartOfTheBlockTheyArriveIn) {
  std::unique_ptr<Effect> effect = CreateEffect();
  ASSERT_TRUE(effect->component);
  ASSERT_TRUE(effect->Start(2, kRate, 512, false));
  const std::vector<std::vector<double>> input = TestSignal(2, 512, kRate);
  RunThrough(*effect->processor, input, 512, false);  // sound is flowing out

  AudioBlock block(false, 2, 512);
  for (int c = 0; c < 2; ++c)
    for (int k = 0; k < 512; ++k) block.SetInput(c, k, input[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)]);
  block.changes.Add(kOutputVol, 300, 0.0);
  ASSERT_EQ(effect->processor->process(block.Data()), kResultOk);
  for (int c = 0; c < 2; ++c)
    for (int k = 0; k < 512; ++k) ASSERT_EQ(block.Output(c, k), 0.0) << c << " " << k;
  EXPECT_EQ(effect->Plain(kOutputVol), 0.0);
}

}  // namespace
}  // namespace vst3test
