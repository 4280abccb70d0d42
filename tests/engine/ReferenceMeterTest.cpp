// Cross-check against libebur128 on a music-like signal. This design's shelf
// reads a little (about 0.05 dB) low; the tolerances allow for it.
#include <ebur128.h>
#include <gtest/gtest.h>

#include <memory>

#include "EngineFeeder.h"

namespace {

struct ReferenceMeter {
  explicit ReferenceMeter(double fs)
      : state(ebur128_init(2, static_cast<unsigned long>(fs), EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I |
                                                                    EBUR128_MODE_LRA)) {}
  ~ReferenceMeter() { ebur128_destroy(&state); }
  ReferenceMeter(const ReferenceMeter&) = delete;
  ReferenceMeter& operator=(const ReferenceMeter&) = delete;

  void Add(const orveltest::StereoSignal& s, int begin, int end) {
    std::vector<float> interleaved;
    for (int k = begin; k < end; ++k) {
      interleaved.push_back(s.left[k]);
      interleaved.push_back(s.right[k]);
    }
    ebur128_add_frames_float(state, interleaved.data(), static_cast<std::size_t>(end - begin));
  }
  double Momentary() { double v = 0; ebur128_loudness_momentary(state, &v); return v; }
  double ShortTerm() { double v = 0; ebur128_loudness_shortterm(state, &v); return v; }
  double Integrated() { double v = 0; ebur128_loudness_global(state, &v); return v; }
  double Range() { double v = 0; ebur128_loudness_range(state, &v); return v; }

  ebur128_state* state;
};

TEST(ReferenceMeter, EngineAgreesWithLibebur128OnMusicLikeNoise) {
  for (const double fs : {44100.0, 48000.0}) {
    SCOPED_TRACE(fs);
    const orveltest::StereoSignal music = orveltest::MusicLikeNoise(40.0, fs, 77);
    LoudnessEngine engine;
    constexpr int kBlock = 512;
    engine.Prepare(fs, kBlock);
    ReferenceMeter reference(fs);
    double worstMomentary = 0.0, worstShort = 0.0;
    int previous = 0;
    orveltest::FeedEngine(engine, music, kBlock, orveltest::MeasuringSettings(), 2, [&](int done) {
      reference.Add(music, previous, done);
      previous = done;
      if (done > 3 * fs && done % (kBlock * 50) == 0) {
        // Every block of 512 frames updates the display, so it shows this block's values.
        worstMomentary = std::max(worstMomentary, std::abs(engine.Snapshot().momentary.load() - reference.Momentary()));
        worstShort = std::max(worstShort, std::abs(engine.Snapshot().shortTerm.load() - reference.ShortTerm()));
      }
    });
    EXPECT_LE(worstMomentary, 0.1);
    EXPECT_LE(worstShort, 0.1);
    EXPECT_NEAR(engine.Snapshot().integrated.load(), reference.Integrated(), 0.15);
    EXPECT_NEAR(engine.Snapshot().lraIn.load(), reference.Range(), 0.5);
    std::printf("  %.0f Hz: momentary within %.3f, short-term within %.3f, integrated %.3f vs %.3f, range %.3f vs %.3f\n",
                fs, worstMomentary, worstShort, engine.Snapshot().integrated.load(), reference.Integrated(),
                engine.Snapshot().lraIn.load(), reference.Range());
  }
}

}  // namespace
