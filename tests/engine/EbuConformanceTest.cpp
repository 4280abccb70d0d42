// EBU Tech 3341 and Tech 3342 test signals, synthesised, with the documents'
// tolerances (+-0.1 LU for loudness, +-1 LU for loudness range).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "EngineFeeder.h"

namespace {

using orveltest::SineSequence;
using orveltest::StereoSignal;

enum class Reading { kMomentaryEnd, kShortEnd, kIntegratedEnd, kShortThroughout, kMomentaryThroughout, kRangeEnd };

struct Expectation {
  Reading reading;
  double value;
  double tolerance;
};

struct EbuCase {
  std::string name;
  std::function<StereoSignal(double)> signal;
  std::vector<Expectation> expected;
};

float Read(const LoudnessEngine& e, Reading r) {
  const MeterSnapshot& s = e.Snapshot();
  switch (r) {
    case Reading::kMomentaryEnd:
    case Reading::kMomentaryThroughout: return s.momentary.load();
    case Reading::kShortEnd:
    case Reading::kShortThroughout: return s.shortTerm.load();
    case Reading::kIntegratedEnd: return s.integrated.load();
    case Reading::kRangeEnd: return s.lraIn.load();
  }
  return 0.0f;
}

const char* Name(Reading r) {
  switch (r) {
    case Reading::kMomentaryEnd: return "momentary";
    case Reading::kShortEnd: return "short-term";
    case Reading::kIntegratedEnd: return "integrated";
    case Reading::kShortThroughout: return "short-term (every block after 3 s)";
    case Reading::kMomentaryThroughout: return "momentary (every block after 0.4 s)";
    case Reading::kRangeEnd: return "loudness range";
  }
  return "";
}

std::vector<EbuCase> Cases() {
  constexpr double k1k = 1000.0;
  auto seq = [](std::initializer_list<orveltest::SineSegment> segments) {
    return [segments = std::vector<orveltest::SineSegment>(segments)](double fs) {
      StereoSignal s;
      for (const auto& segment : segments) s.Append(SineSequence({segment}, k1k, fs));
      return s;
    };
  };
  auto alternating = [](double loudSeconds, double quietSeconds, int repeats) {
    return [=](double fs) {
      StereoSignal s;
      for (int i = 0; i < repeats; ++i) s.Append(SineSequence({{-20.0, loudSeconds}, {-30.0, quietSeconds}}, k1k, fs));
      return s;
    };
  };
  const double lu = 0.1;
  return {
      {"3341 case 1", seq({{-23.0, 20.0}}),
       {{Reading::kMomentaryEnd, -23.0, lu}, {Reading::kShortEnd, -23.0, lu}, {Reading::kIntegratedEnd, -23.0, lu}}},
      {"3341 case 2", seq({{-33.0, 20.0}}),
       {{Reading::kMomentaryEnd, -33.0, lu}, {Reading::kShortEnd, -33.0, lu}, {Reading::kIntegratedEnd, -33.0, lu}}},
      {"3341 case 3", seq({{-36.0, 10.0}, {-23.0, 60.0}, {-36.0, 10.0}}), {{Reading::kIntegratedEnd, -23.0, lu}}},
      {"3341 case 4", seq({{-72.0, 10.0}, {-36.0, 10.0}, {-23.0, 60.0}, {-36.0, 10.0}, {-72.0, 10.0}}),
       {{Reading::kIntegratedEnd, -23.0, lu}}},
      {"3341 case 5", seq({{-26.0, 20.0}, {-20.0, 20.1}, {-26.0, 20.0}}), {{Reading::kIntegratedEnd, -23.0, lu}}},
      {"3341 case 9", alternating(1.34, 1.66, 10), {{Reading::kShortThroughout, -23.0, lu}}},
      {"3341 case 12", alternating(0.18, 0.22, 25), {{Reading::kMomentaryThroughout, -23.0, lu}}},
      {"3342 case 1", seq({{-20.0, 20.0}, {-30.0, 20.0}}), {{Reading::kRangeEnd, 10.0, 1.0}}},
      {"3342 case 2", seq({{-20.0, 20.0}, {-15.0, 20.0}}), {{Reading::kRangeEnd, 5.0, 1.0}}},
      {"3342 case 3", seq({{-40.0, 20.0}, {-20.0, 20.0}}), {{Reading::kRangeEnd, 20.0, 1.0}}},
      {"3342 case 4", seq({{-50.0, 20.0}, {-35.0, 20.0}, {-20.0, 20.0}, {-35.0, 20.0}, {-50.0, 20.0}}),
       {{Reading::kRangeEnd, 15.0, 1.0}}},
  };
}

class EbuConformance : public ::testing::TestWithParam<double> {};

TEST_P(EbuConformance, ReadingsWithinTheDocumentsTolerances) {
  const double fs = GetParam();
  constexpr int kBlock = 1024;
  for (const EbuCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const StereoSignal signal = c.signal(fs);
    LoudnessEngine engine;
    engine.Prepare(fs, kBlock);
    double worstThroughout = 0.0;
    orveltest::FeedEngine(engine, signal, kBlock, orveltest::MeasuringSettings(), 2, [&](int done) {
      for (const Expectation& e : c.expected) {
        const double settle = e.reading == Reading::kShortThroughout ? 3.0 : 0.4;
        const bool throughout = e.reading == Reading::kShortThroughout || e.reading == Reading::kMomentaryThroughout;
        if (throughout && done >= (settle * fs) + kBlock)
          worstThroughout = std::max(worstThroughout, std::abs(Read(engine, e.reading) - e.value));
      }
    });
    for (const Expectation& e : c.expected) {
      const bool throughout = e.reading == Reading::kShortThroughout || e.reading == Reading::kMomentaryThroughout;
      if (throughout) {
        EXPECT_LE(worstThroughout, e.tolerance) << Name(e.reading);
      } else {
        EXPECT_NEAR(Read(engine, e.reading), e.value, e.tolerance) << Name(e.reading);
      }
      if (throughout)
        std::printf("  %s @ %.0f Hz: %s deviates at most %.3f (tolerance %.1f)\n", c.name.c_str(), fs,
                    Name(e.reading), worstThroughout, e.tolerance);
      else
        std::printf("  %s @ %.0f Hz: %s = %.3f (expected %.1f +- %.1f)\n", c.name.c_str(), fs, Name(e.reading),
                    Read(engine, e.reading), e.value, e.tolerance);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SampleRates, EbuConformance, ::testing::Values(44100.0, 48000.0),
                         [](const auto& param) { return std::to_string(static_cast<int>(param.param)); });

}  // namespace
