#include <gtest/gtest.h>

#include <map>

#include "FactoryPresets.h"
#include "PluginFixture.h"

namespace {

using PresetMenu = orveltest::PluginFixture;

// The delivery standards: target LUFS, ceiling dBTP, UP ms, DOWN ms.
struct Standard {
  float target, ceiling, up, down;
};
constexpr Standard kStandards[kNumFactoryPresets] = {
    {-14, -1, 1000, 150}, {-11, -1, 1000, 150}, {-16, -1, 1000, 150}, {-14, -1, 1000, 150}, {-14, -1, 1000, 150},
    {-14, -1, 1000, 150}, {-15, -1, 1000, 150}, {-23, -1, 1500, 250}, {-24, -2, 1500, 250}, {-24, -1, 1500, 250},
    {-16, -1, 1200, 120}, {-19, -1, 1200, 120}, {-8, -1, 500, 50},    {-6, -0.3f, 300, 30},
};

TEST_F(PresetMenu, EveryFactoryPresetSetsItsFourValuesIntegratedModeAndNormalisationOnly) {
  OpenEditor();
  // Everything a preset leaves alone, away from its default; the mode "Custom C".
  const std::map<int, double> kept = {
      {kParamCustomMs, 1234.0}, {kParamInputGain, 3.0},    {kParamCompOn, 1.0},        {kParamCompThresh, -30.0},
      {kParamCompRatio, 5.0},   {kParamCompAttack, 20.0},  {kParamCompRelease, 500.0}, {kParamOutputVol, 0.5},
  };
  for (int row = 0; row < kNumFactoryPresets; ++row) {
    SCOPED_TRACE(testing::Message() << "row " << row);
    for (const auto& [param, value] : kept) Preset(param, value);
    Preset(kParamMode, kModeCustomC);
    Preset(kParamNormalize, 0.0);
    Preset(kParamTargetLufs, -40.0);
    Preset(kParamCeiling, -5.0);
    Preset(kParamReleaseMs, 3333.0);
    Preset(kParamAttackMs, 1111.0);
    ui.events.clear();

    plug->PostFactoryPreset(kFactoryPresets[static_cast<std::size_t>(row)].values);
    plug->OnIdle();

    const Standard& s = kStandards[row];
    // The 32-bit values widened: row 13's ceiling is the float nearest to -0.3.
    EXPECT_NEAR(Value(kParamTargetLufs), static_cast<double>(s.target), 1e-12);
    EXPECT_NEAR(Value(kParamCeiling), static_cast<double>(s.ceiling), 1e-12);
    EXPECT_NEAR(Value(kParamReleaseMs), static_cast<double>(s.up), 1e-12);
    EXPECT_NEAR(Value(kParamAttackMs), static_cast<double>(s.down), 1e-12);
    EXPECT_EQ(Value(kParamMode), kModeIntegrated);
    EXPECT_EQ(Value(kParamNormalize), 1.0);
    for (const auto& [param, value] : kept) EXPECT_NEAR(Value(param), value, 1e-9) << "parameter " << param;
    EXPECT_EQ(ui.Count(orveltest::UIEvent::kValue), kNumParams);
  }
}

}  // namespace
