// The running window sums against a direct sum over the same samples.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "PowerRing.h"
#include "TailRing.h"

namespace {

template <class Ring>
void Push(Ring& ring, float y) { ring.Push(&y, 1); }

double DirectSum(const std::vector<float>& history, int newest) {
  double sum = 0.0;
  const int n = std::min(newest, static_cast<int>(history.size()));
  for (int i = static_cast<int>(history.size()) - n; i < static_cast<int>(history.size()); ++i)
    sum += static_cast<double>(history[i]) * history[i];
  return sum;
}

void ExpectClose(double actual, double expected) {
  EXPECT_NEAR(actual, expected, 1e-9 * expected + 1e-30);
}

double Lufs(double sum, int n) { return 10.0 * std::log10(sum / n); }

TEST(PowerRing, RunningSumMatchesDirectSum) {
  constexpr int kLength = 4800;
  PowerRing ring;
  ring.Assign(kLength);
  std::mt19937 random(7);
  std::normal_distribution<float> noise(0.0f, 1.0f);
  std::vector<float> history;
  for (int k = 0; k < 5 * kLength + 123; ++k) {
    const float y = noise(random) * (1.0f + static_cast<float>(k % 1000) * 0.01f);
    Push(ring, y);
    history.push_back(y);
    if (k % 997 == 0) ExpectClose(ring.SumOfSquares(), DirectSum(history, kLength));
  }
}

TEST(PowerRing, QuietWindowAfterALoudOneReadsRightAndSilenceReadsZero) {
  constexpr int kLength = 19200;
  PowerRing ring;
  ring.Assign(kLength);
  std::mt19937 random(11);
  std::normal_distribution<float> noise(0.0f, 1.0f);
  std::vector<float> history;
  // +24 dB over full scale, then a signal 110 dB quieter.
  for (int k = 0; k < 2 * kLength; ++k) history.push_back(16.0f * noise(random));
  for (int k = 0; k < 2 * kLength; ++k) history.push_back(5e-5f * noise(random));
  for (std::size_t k = 0; k < history.size(); ++k) {
    Push(ring, history[k]);
    const int frames = static_cast<int>(k) + 1;
    if (frames > 2 * kLength + kLength && frames % 101 == 0) {
      const std::vector<float> seen(history.begin(), history.begin() + frames);
      EXPECT_NEAR(Lufs(ring.SumOfSquares(), kLength), Lufs(DirectSum(seen, kLength), kLength), 1e-3);
    }
  }
  for (int k = 0; k < kLength; ++k) Push(ring, 0.0f);
  EXPECT_EQ(ring.SumOfSquares(), 0.0);
}

TEST(PowerRing, SkipKeepsTheStoredSamples) {
  PowerRing ring;
  ring.Assign(4);
  for (float y : {1.0f, 2.0f, 3.0f, 4.0f}) Push(ring, y);
  ring.Skip(1);
  ring.Skip(1);
  Push(ring, 5.0f);
  EXPECT_EQ(ring.Position(), 3);
  EXPECT_DOUBLE_EQ(ring.SumOfSquares(), 1.0 + 4.0 + 25.0 + 16.0);
  Push(ring, 0.0f);  // wraps: the sum is renewed from what was written since the last wrap
  EXPECT_DOUBLE_EQ(ring.SumOfSquares(), 1.0 + 4.0 + 25.0);
}

TEST(TailRing, TailSumMatchesDirectSumWhileTheTailLengthChanges) {
  for (const int length : {1, 700, 1024, 3000, 10000}) {
    SCOPED_TRACE(length);
    TailRing ring;
    ring.Assign(length);
    std::mt19937 random(static_cast<unsigned>(length));
    std::normal_distribution<float> noise(0.0f, 1.0f);
    std::uniform_int_distribution<int> tail(1, length);
    std::uniform_int_distribution<int> block(1, 900);
    std::vector<float> history(static_cast<std::size_t>(length), 0.0f);  // the ring starts as zeros
    for (int b = 0; b < 60; ++b) {
      const int n = b % 3 == 0 ? tail(random) : ring.TailLength();
      ring.SetTailLength(n);
      ExpectClose(ring.TailSumOfSquares(), DirectSum(history, n));
      std::vector<float> samples(static_cast<std::size_t>(block(random)));
      for (float& y : samples) y = noise(random);
      ring.Push(samples.data(), static_cast<int>(samples.size()));  // one span across wraps and segments
      history.insert(history.end(), samples.begin(), samples.end());
      ExpectClose(ring.TailSumOfSquares(), DirectSum(history, n));
    }
  }
}

TEST(TailRing, QuietTailAfterALoudOneReadsRightAndSilenceReadsZero) {
  constexpr int kLength = 48000, kTail = 20000;
  TailRing ring;
  ring.Assign(kLength);
  ring.SetTailLength(kTail);
  std::mt19937 random(5);
  std::normal_distribution<float> noise(0.0f, 1.0f);
  std::vector<float> history(kLength, 0.0f);
  for (int k = 0; k < 3 * kTail; ++k) {
    const float y = (k < kTail ? 16.0f : 5e-5f) * noise(random);
    Push(ring, y);
    history.push_back(y);
    if (k > 2 * kTail && k % 97 == 0) {
      EXPECT_NEAR(Lufs(ring.TailSumOfSquares(), kTail), Lufs(DirectSum(history, kTail), kTail), 1e-3);
    }
  }
  // A length change recomputes from segment sums: exact for the quiet part.
  ring.SetTailLength(kTail - 1);
  ExpectClose(ring.TailSumOfSquares(), DirectSum(history, kTail - 1));
  for (int k = 0; k < kTail; ++k) Push(ring, 0.0f);
  EXPECT_EQ(ring.TailSumOfSquares(), 0.0);
}

TEST(TailRing, SkipKeepsTimeAlignedWithTheOtherChannel) {
  TailRing pushed, skipped;
  pushed.Assign(10);
  skipped.Assign(10);
  pushed.SetTailLength(4);
  skipped.SetTailLength(4);
  for (int k = 0; k < 6; ++k) {
    Push(pushed, 1.0f);
    Push(skipped, 1.0f);
  }
  for (int k = 0; k < 3; ++k) {
    Push(pushed, 1.0f);
    skipped.Skip(1);  // keeps the zeros stored at positions 6 to 8
  }
  EXPECT_EQ(pushed.Position(), skipped.Position());
  EXPECT_DOUBLE_EQ(pushed.TailSumOfSquares(), 4.0);
  EXPECT_DOUBLE_EQ(skipped.TailSumOfSquares(), 1.0);
}

}  // namespace
