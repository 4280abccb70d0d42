// The engine keeps its own defaults and ranges for the settings it cleans (it knows nothing
// of the plug-in); they must be the parameter table's, field by field.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ParamTable.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The engine field's value after `given` went into it and through the engine's cleaning.
double CleanedValue(const ParamDescription& p, double given) {
  EngineSettings s;
  p.field.Fill(s, given);
  const EngineSettings cleaned = Cleaned(s);
  switch (p.Kind()) {
    case EParamKind::kContinuous: return cleaned.*p.field.number;
    case EParamKind::kOnOff: return cleaned.*p.field.onOff ? 1.0 : 0.0;
    case EParamKind::kList: return cleaned.*p.field.whole;
  }
  return kNaN;
}

// The field's value in a default EngineSettings.
double EngineDefault(const ParamDescription& p) {
  const EngineSettings defaults;
  switch (p.Kind()) {
    case EParamKind::kContinuous: return defaults.*p.field.number;
    case EParamKind::kOnOff: return defaults.*p.field.onOff ? 1.0 : 0.0;
    case EParamKind::kList: return defaults.*p.field.whole;
  }
  return kNaN;
}

TEST(ParamTable, TheEnginesDefaultsRangesAndCleaningAreTheTables) {
  for (const ParamDescription& p : kParamTable) {
    SCOPED_TRACE(p.name);
    const double defaultValue = static_cast<float>(p.defaultValue);
    const double min = static_cast<float>(p.min), max = static_cast<float>(p.max);
    EXPECT_EQ(EngineDefault(p), defaultValue);
    struct Case {
      double given, expected;
    };
    std::vector<Case> cases = {{p.min, min}, {p.max, max}, {p.defaultValue, defaultValue}};
    if (p.Kind() == EParamKind::kContinuous) {
      const double inside = 0.5 * (p.min + p.max);
      cases.insert(cases.end(), {{inside, static_cast<float>(inside)},
                                 {kNaN, defaultValue},
                                 {p.min - p.step, min},
                                 {p.max + p.step, max},
                                 {-kInf, min},
                                 {kInf, max}});
    } else if (p.Kind() == EParamKind::kList) {
      for (double v = p.min; v <= p.max; v += p.step) cases.push_back({v, v});
      cases.insert(cases.end(), {{p.min - 1.0, defaultValue}, {p.max + 1.0, defaultValue}});
    }
    for (const Case& c : cases) EXPECT_EQ(CleanedValue(p, c.given), c.expected) << "given " << c.given;
  }
}

}  // namespace
