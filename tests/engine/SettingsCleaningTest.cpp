// The engine takes its settings from any caller and cleans them at the door, as it
// cleans samples: a field that is not a number becomes its default, one outside its
// range (infinities included) the nearest end, a mode outside EMode the default mode.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "EngineFeeder.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Field {
  const char* name;
  float EngineSettings::*member;
  float min, max;
};

const Field kFields[] = {
    {"targetLufs", &EngineSettings::targetLufs, -60.0f, 0.0f},
    {"releaseMs", &EngineSettings::releaseMs, 10.0f, 4000.0f},
    {"attackMs", &EngineSettings::attackMs, 5.0f, 2000.0f},
    {"customMs", &EngineSettings::customMs, 10.0f, 10000.0f},
    {"ceiling", &EngineSettings::ceiling, -6.0f, 0.0f},
    {"inputGain", &EngineSettings::inputGain, -24.0f, 24.0f},
    {"compThresh", &EngineSettings::compThresh, -40.0f, 0.0f},
    {"compRatio", &EngineSettings::compRatio, 1.0f, 8.0f},
    {"compAttack", &EngineSettings::compAttack, 1.0f, 100.0f},
    {"compRelease", &EngineSettings::compRelease, 10.0f, 1000.0f},
    {"outputVol", &EngineSettings::outputVol, 0.0f, 1.0f},
};

TEST(SettingsCleaning, EachFieldIsKeptInRangeOrGivenItsDefault) {
  const EngineSettings defaults;
  for (const Field& f : kFields) {
    SCOPED_TRACE(f.name);
    const float inside = 0.5f * (f.min + f.max);
    struct Case {
      float given, expected;
    };
    const Case cases[] = {{inside, inside},    {f.min, f.min},       {f.max, f.max},
                          {kNaN, defaults.*f.member}, {kInf, f.max}, {-kInf, f.min},
                          {f.max + 1.0f, f.max}, {f.min - 1.0f, f.min}, {1e30f, f.max}, {-1e30f, f.min}};
    for (const Case& c : cases) {
      EngineSettings s;
      s.*f.member = c.given;
      const EngineSettings cleaned = Cleaned(s);
      EXPECT_EQ(cleaned.*f.member, c.expected) << c.given;
    }
  }
  for (const std::int32_t mode : {-1, 8, 1000, std::numeric_limits<std::int32_t>::min()}) {
    EngineSettings s;
    s.mode = mode;
    EXPECT_EQ(Cleaned(s).mode, defaults.mode) << mode;
  }
  for (std::int32_t mode = 0; mode < kNumModes; ++mode) {
    EngineSettings s;
    s.mode = mode;
    EXPECT_EQ(Cleaned(s).mode, mode);
  }
}

// Every meter value a block publishes, finite or not.
bool AllMetersFinite(const LoudnessEngine& engine) {
  const MeterSnapshot& m = engine.Snapshot();
  std::vector<float> values = {m.momentary.load(), m.shortTerm.load(), m.integrated.load(), m.custom.load(),
                               m.faderDb.load(),   m.peakInL.load(),   m.peakInR.load(),    m.peakOutL.load(),
                               m.peakOutR.load(),  m.lraIn.load(),     m.lraOut.load(),     m.limiterGrDb.load(),
                               m.compGrDb.load(),  m.outputIntegrated.load()};
  for (const auto& fader : m.modeFaderDb) values.push_back(fader.load());
  for (const auto& cell : engine.Spectrum()) values.push_back(cell.load());
  for (const float v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

TEST(SettingsCleaning, NoSettingsMakeAReadingOrASampleNonFinite) {
  // Every block draws every field afresh, often something no parameter can hold.
  std::mt19937 random(17);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const float specials[] = {kNaN, kInf, -kInf, std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(), -0.0f, 1e30f, -1e30f};
  const auto draw = [&](const Field& f) {
    const float r = unit(random);
    if (r < 0.5f) return specials[static_cast<std::size_t>(unit(random) * 8.999f)];
    return f.min + (f.max - f.min) * (3.0f * unit(random) - 1.0f);  // a third of them out of range
  };
  const orveltest::StereoSignal music = orveltest::MusicLikeNoise(4.0, 48000.0, 5);
  LoudnessEngine engine;
  engine.Prepare(48000.0, 512);
  orveltest::StereoSignal out = music;
  for (int done = 0; done + 512 <= music.Frames(); done += 512) {
    EngineSettings s;
    for (const Field& f : kFields) s.*f.member = draw(f);
    s.mode = static_cast<std::int32_t>(unit(random) * 20.0f) - 6;
    s.normalize = unit(random) < 0.7f;
    s.compOn = unit(random) < 0.7f;
    float* buffers[2] = {out.left.data() + done, out.right.data() + done};
    engine.Process(buffers, 2, 512, s);
    for (int k = done; k < done + 512; ++k) {
      ASSERT_TRUE(std::isfinite(out.left[k]) && std::isfinite(out.right[k])) << "frame " << k;
      ASSERT_LE(std::fabs(out.left[k]), 1.0f) << "frame " << k;  // the highest ceiling, 0 dBFS
      ASSERT_LE(std::fabs(out.right[k]), 1.0f) << "frame " << k;
    }
    ASSERT_TRUE(AllMetersFinite(engine)) << "block at " << done;
  }
}

}  // namespace
