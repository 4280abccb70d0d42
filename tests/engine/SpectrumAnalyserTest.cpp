#include "SpectrumAnalyser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "AllocationCounter.h"
#include "FftRadix2.h"

namespace {

constexpr int kSineBin = 100;

// A full-scale sine at the centre of FFT bin kSineBin, continuous across analyses.
std::vector<float> BinCentreSine(int frames) {
  std::vector<float> x(static_cast<std::size_t>(frames));
  for (int j = 0; j < frames; ++j)
    x[static_cast<std::size_t>(j)] = static_cast<float>(
        std::sin(2.0 * std::numbers::pi * kSineBin * (j % kFftSize) / kFftSize));
  return x;
}

// The analyser is large; keep it and its cells on the heap.
struct Fixture {
  std::unique_ptr<SpectrumAnalyser> analyser = std::make_unique<SpectrumAnalyser>();
  std::unique_ptr<SpectrumCells> cells = std::make_unique<SpectrumCells>();

  explicit Fixture(double sampleRate = 48000.0) { analyser->Prepare(sampleRate, *cells); }
  void FeedStereo(const std::vector<float>& l, const std::vector<float>& r) {
    analyser->Feed(l.data(), r.data(), 2, static_cast<int>(l.size()), *cells);
  }
  float Cell(int band) const { return (*cells)[static_cast<std::size_t>(band)].load(); }
  std::vector<float> Cells() const {
    std::vector<float> v;
    for (const auto& c : *cells) v.push_back(c.load());
    return v;
  }
};

int BandOfBin(int bin, double sampleRate) {
  for (int i = 0; i < kSpectrumBands; ++i) {
    const BandBinRange r = BandBins(i, sampleRate);
    if (r.lo <= bin && bin < r.hi) return i;
  }
  return -1;
}

TEST(FftRadix2, MatchesADirectDft) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  for (int n : {1, 2, 8, 2048}) {
    std::vector<float> data(static_cast<std::size_t>(2 * n));
    for (float& v : data) v = dist(rng);
    const std::vector<float> input = data;
    FftRadix2(data.data(), n);
    double worst = 0.0;
    for (int k = 0; k < n; ++k) {
      std::complex<double> sum = 0.0;
      for (int j = 0; j < n; ++j) {
        const std::complex<double> x(input[static_cast<std::size_t>(2 * j)],
                                     input[static_cast<std::size_t>(2 * j + 1)]);
        sum += x * std::polar(1.0, -2.0 * std::numbers::pi * j * k / n);
      }
      const std::complex<double> got(data[static_cast<std::size_t>(2 * k)],
                                     data[static_cast<std::size_t>(2 * k + 1)]);
      worst = std::max(worst, std::abs(got - sum));
    }
    EXPECT_LT(worst, 1e-6 * n + 1e-7) << "n " << n;
    if (n == 1) {
      EXPECT_EQ(data, input);
    }
  }
}

// The transform written plainly, as specified: bit reversal, then per stage and
// block the twiddle from (1, 0) advanced by complex multiplication, each value
// rounded to float per butterfly.
void PlainFft(float* data, int n) {
  for (int i = 1, j = 0; i < n; ++i) {
    int b = n / 2;
    for (; (j & b) != 0; b /= 2) j &= ~b;
    j |= b;
    if (i < j) {
      std::swap(data[2 * i], data[2 * j]);
      std::swap(data[2 * i + 1], data[2 * j + 1]);
    }
  }
  for (int len = 2; len <= n; len *= 2) {
    const double theta = -2.0 * std::numbers::pi / len;
    const double wr = std::cos(theta), wi = std::sin(theta);
    for (int s = 0; s < n; s += len) {
      double cr = 1.0, ci = 0.0;
      for (int k = 0; k < len / 2; ++k) {
        float* a = data + 2 * (s + k);
        float* b = data + 2 * (s + k + len / 2);
        const double ur = a[0], ui = a[1], vr = b[0], vi = b[1];
        const double tr = vr * cr - vi * ci, ti = vr * ci + vi * cr;
        a[0] = static_cast<float>(ur + tr);
        a[1] = static_cast<float>(ui + ti);
        b[0] = static_cast<float>(ur - tr);
        b[1] = static_cast<float>(ui - ti);
        const double nr = cr * wr - ci * wi;
        ci = cr * wi + ci * wr;
        cr = nr;
      }
    }
  }
}

TEST(FftRadix2, EqualsThePlainAlgorithmBitForBit) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  for (int n : {2, 16, 2048}) {
    std::vector<float> data(static_cast<std::size_t>(2 * n));
    for (float& v : data) v = dist(rng);
    std::vector<float> expected = data;
    PlainFft(expected.data(), n);
    FftRadix2(data.data(), n);
    EXPECT_EQ(data, expected) << n;
  }
}

TEST(FftRadix2, UnitImpulseGivesOneInEveryBin) {
  std::vector<float> data(2 * kFftSize, 0.0f);
  data[0] = 1.0f;
  FftRadix2(data.data(), kFftSize);
  for (int k = 0; k < kFftSize; ++k) {
    EXPECT_EQ(data[static_cast<std::size_t>(2 * k)], 1.0f) << k;
    EXPECT_EQ(data[static_cast<std::size_t>(2 * k + 1)], 0.0f) << k;
  }
}

TEST(SpectrumAnalyser, BandsMapToFftBins) {
  struct Case {
    double rate;
    int band, lo, hi;
  };
  const Case cases[] = {
      {48000.0, 0, 0, 1},      {48000.0, 1, 0, 1},      {48000.0, 2, 0, 1},
      {48000.0, 3, 1, 2},      {48000.0, 95, 794, 853}, {44100.0, 0, 0, 1},
      {44100.0, 1, 0, 1},      {44100.0, 2, 1, 2},      {44100.0, 95, 864, 928},
      {32000.0, 92, 959, 1024}, {32000.0, 93, 1024, 1025}, {32000.0, 94, 1024, 1025},
      {32000.0, 95, 1024, 1025},
  };
  for (const auto& c : cases) {
    const BandBinRange r = BandBins(c.band, c.rate);
    EXPECT_EQ(r.lo, c.lo) << c.rate << " Hz band " << c.band;
    EXPECT_EQ(r.hi, c.hi) << c.rate << " Hz band " << c.band;
  }
  for (double rate : {8000.0, 32000.0, 44100.0, 48000.0, 96000.0, 192000.0}) {
    for (int i = 0; i < kSpectrumBands; ++i) {
      const BandBinRange r = BandBins(i, rate);
      EXPECT_TRUE(r.lo >= 0 && r.lo < r.hi && r.hi <= 1025) << rate << " Hz band " << i;
      if (i > 0) {
        EXPECT_GE(r.lo, BandBins(i - 1, rate).lo) << rate << " Hz band " << i;
      }
    }
  }
}

TEST(SpectrumAnalyser, WindowIsASymmetricHannSummingTo2048) {
  Fixture f;
  const auto& w = f.analyser->Window();
  EXPECT_EQ(w.front(), 0.0f);
  EXPECT_EQ(w.back(), 0.0f);
  const float peak = *std::max_element(w.begin(), w.end());
  EXPECT_EQ(w[1023], peak);
  EXPECT_EQ(w[1024], peak);
  EXPECT_GT(peak, 2.0f);
  EXPECT_LT(peak, 2.002f);
  double sum = 0.0;
  for (float v : w) sum += static_cast<double>(v);
  EXPECT_NEAR(sum, 2048.0, 2048.0 * 1e-6);
}

TEST(SpectrumAnalyser, BinCentreSineSettlesItsBandNearZeroDb) {
  for (int channels : {2, 1}) {
    Fixture f;
    const std::vector<float> sine = BinCentreSine(30 * kFftSize);
    // Mono reads the first channel alone: its second channel is never read.
    f.analyser->Feed(sine.data(), channels == 2 ? sine.data() : nullptr, channels,
                     static_cast<int>(sine.size()), *f.cells);
    const int band = BandOfBin(kSineBin, 48000.0);
    ASSERT_GE(band, 0);
    EXPECT_NEAR(f.Cell(band), 0.0f, 0.05f) << channels << " channels";
    for (int i = 0; i < kSpectrumBands; ++i) {
      const BandBinRange r = BandBins(i, 48000.0);
      if (r.hi <= kSineBin / 4 || r.lo >= kSineBin * 4) {
        EXPECT_LT(f.Cell(i), -60.0f) << channels << " channels, band " << i;
      }
    }
  }
}

TEST(SpectrumAnalyser, CellsMoveFortyPercentOfTheWayPerAnalysis) {
  Fixture settled;
  const std::vector<float> sine = BinCentreSine(30 * kFftSize);
  settled.FeedStereo(sine, sine);
  const int band = BandOfBin(kSineBin, 48000.0);
  const auto target = static_cast<double>(settled.Cell(band));

  Fixture f;
  const std::vector<float> one = BinCentreSine(kFftSize);
  for (double expected : {0.4, 0.64, 0.784}) {
    f.FeedStereo(one, one);
    EXPECT_NEAR((static_cast<double>(f.Cell(band)) + 100.0) / (target + 100.0), expected, 1e-5);
  }
}

TEST(SpectrumAnalyser, SilenceSettlesEveryBandAtTheFloor) {
  Fixture f;
  const std::vector<float> sine = BinCentreSine(5 * kFftSize);
  f.FeedStereo(sine, sine);
  ASSERT_GT(f.Cell(BandOfBin(kSineBin, 48000.0)), -10.0f);
  const std::vector<float> silence(60 * kFftSize, 0.0f);
  f.FeedStereo(silence, silence);
  for (int i = 0; i < kSpectrumBands; ++i) EXPECT_NEAR(f.Cell(i), -100.0f, 1e-4f) << i;
}

TEST(SpectrumAnalyser, OppositeChannelsCancelInTheMid) {
  Fixture f;
  const std::vector<float> sine = BinCentreSine(3 * kFftSize);
  std::vector<float> inverted(sine.size());
  std::transform(sine.begin(), sine.end(), inverted.begin(), [](float x) { return -x; });
  f.FeedStereo(sine, inverted);
  for (int i = 0; i < kSpectrumBands; ++i) EXPECT_EQ(f.Cell(i), -100.0f) << i;
}

TEST(SpectrumAnalyser, UnevenChunksGiveTheSameCellsAsOneLongChunk) {
  constexpr int kFrames = 5 * kFftSize + 777;
  std::vector<float> l(kFrames), r(kFrames);
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> noise(-0.1f, 0.1f);
  for (std::size_t j = 0; j < l.size(); ++j) {
    const auto t = static_cast<double>(j);
    l[j] = static_cast<float>(0.5 * std::sin(1e-5 * t * t)) + noise(rng);  // a sweep
    r[j] = static_cast<float>(0.3 * std::sin(0.2 * t)) + noise(rng);
  }
  Fixture whole;
  whole.FeedStereo(l, r);

  Fixture split;
  int done = 0;
  for (int chunk : {1, 64, 4097, 2047, 1, kFrames}) {
    const int n = std::min(chunk, kFrames - done);
    split.analyser->Feed(l.data() + done, r.data() + done, 2, n, *split.cells);
    done += n;
  }
  ASSERT_EQ(done, kFrames);
  EXPECT_EQ(split.analyser->Position(), whole.analyser->Position());
  EXPECT_EQ(whole.analyser->Position(), 777);
  EXPECT_GT(whole.Cell(40), -100.0f);
  EXPECT_EQ(split.Cells(), whole.Cells());
}

TEST(SpectrumAnalyser, FeedDoesNotAllocate) {
  Fixture f;
  const std::vector<float> sine = BinCentreSine(3 * kFftSize + 5);
  {
    orveltest::AllocationScope scope;
    f.analyser->Feed(sine.data(), sine.data(), 2, static_cast<int>(sine.size()), *f.cells);
    EXPECT_EQ(scope.Count(), 0);
  }
  EXPECT_GT(f.Cell(BandOfBin(kSineBin, 48000.0)), -30.0f);
}

TEST(SpectrumAnalyser, PrepareRestartsTheRingAndTheCells) {
  Fixture f;
  const std::vector<float> sine = BinCentreSine(kFftSize + 100);
  f.FeedStereo(sine, sine);
  ASSERT_GT(f.Cell(BandOfBin(kSineBin, 48000.0)), -70.0f);
  f.analyser->Prepare(-1.0, *f.cells);
  EXPECT_EQ(f.analyser->Position(), 0);
  for (int i = 0; i < kSpectrumBands; ++i) EXPECT_EQ(f.Cell(i), -100.0f) << i;
  // A rate that is not positive means 48 kHz: the sine's band is the same.
  const std::vector<float> one = BinCentreSine(kFftSize - 1);
  f.FeedStereo(one, one);
  EXPECT_EQ(f.Cell(BandOfBin(kSineBin, 48000.0)), -100.0f);  // ring not yet full
  f.FeedStereo({0.0f}, {0.0f});
  EXPECT_GT(f.Cell(BandOfBin(kSineBin, 48000.0)), -70.0f);
}

}  // namespace
