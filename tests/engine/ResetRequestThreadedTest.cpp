// Reset requests from the user-interface thread while the audio thread processes.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "EngineFeeder.h"

namespace {

TEST(LoudnessEngineThreads, ResetRequestsWhileProcessingAreTakenUpWithoutARace) {
  constexpr double kRate = 48000.0;
  LoudnessEngine engine;
  engine.Prepare(kRate, 512);
  const orveltest::StereoSignal music = orveltest::MusicLikeNoise(3.0, kRate, 4);
  std::atomic<bool> done{false};
  std::thread audio([&] {
    for (int pass = 0; pass < 3; ++pass) orveltest::FeedEngine(engine, music, 256, EngineSettings{});
    done = true;
  });
  int requests = 0;
  while (!done) {
    engine.ResetIntegrated();
    engine.ResetLoudnessRange();
    (void)engine.Snapshot().integrated.load();
    (void)engine.Snapshot().lraIn.load();
    (void)engine.Spectrum()[10].load();
    ++requests;
    std::this_thread::yield();
  }
  audio.join();
  EXPECT_GT(requests, 0);

  // A last request restarts the count: only what comes after it is measured.
  engine.ResetIntegrated();
  orveltest::FeedEngine(engine, music, 256, EngineSettings{});
  EXPECT_EQ(engine.Snapshot().measuredSamples.load(), music.Frames());
}

}  // namespace
