#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PluginFixture.h"

namespace {

using Parameters = orveltest::PluginFixture;

TEST_F(Parameters, TableMatchesNamesRangesDefaultsStepsLabelsAndValueTexts) {
  using Type = iplug::IParam::EParamType;
  struct Row {
    const char* name;
    Type type;
    double min, max, defaultVal, step;
    const char* label;
    std::vector<std::string> texts;
  };
  const std::vector<std::string> onOff = {"off", "on"};
  const Row rows[kNumParams] = {
      {"Target LUFS", Type::kTypeDouble, -60, 0, -14, 0.1, "LUFS", {}},
      {"Up Speed", Type::kTypeDouble, 10, 4000, 300, 1, "ms", {}},
      {"Down Speed", Type::kTypeDouble, 5, 2000, 80, 1, "ms", {}},
      {"Window", Type::kTypeDouble, 10, 10000, 1000, 1, "ms", {}},
      {"Limiter", Type::kTypeDouble, -6, 0, -0.3, 0.1, "dBFS", {}},
      {"Input Gain", Type::kTypeDouble, -24, 24, 0, 0.1, "dB", {}},
      {"Auto Normalize", Type::kTypeBool, 0, 1, 1, 1, "", onOff},
      {"Mode",
       Type::kTypeEnum,
       0,
       7,
       2,
       1,
       "",
       {"Momentary", "Short", "Integrated", "Custom", "Momentary C", "Short C", "Integrated C", "Custom C"}},
      {"Compressor", Type::kTypeBool, 0, 1, 0, 1, "", onOff},
      {"Comp Threshold", Type::kTypeDouble, -40, 0, -20, 0.1, "dB", {}},
      {"Comp Ratio", Type::kTypeDouble, 1, 8, 3, 0.1, ":1", {}},
      {"Comp Attack", Type::kTypeDouble, 1, 100, 10, 0.1, "ms", {}},
      {"Comp Release", Type::kTypeDouble, 10, 1000, 150, 1, "ms", {}},
      {"Output Volume", Type::kTypeDouble, 0, 1, 1, 0.001, "", {}},
  };
  ASSERT_EQ(plug->NParams(), kNumParams);
  for (int i = 0; i < kNumParams; ++i) {
    const Row& row = rows[i];
    const iplug::IParam& p = *plug->GetParam(i);
    SCOPED_TRACE(row.name);
    EXPECT_EQ(p.GetName(), row.name);
    EXPECT_EQ(p.Type(), row.type);
    EXPECT_EQ(p.GetMin(), row.min);
    EXPECT_EQ(p.GetMax(), row.max);
    EXPECT_EQ(p.GetDefault(), row.defaultVal);
    EXPECT_EQ(p.Value(), row.defaultVal);
    EXPECT_EQ(p.GetStep(), row.step);
    EXPECT_EQ(p.GetLabel(), row.label);
    EXPECT_EQ(p.GetGroup(), "");
    EXPECT_EQ(p.GetStepped(), row.type != Type::kTypeDouble);
    ASSERT_EQ(p.NDisplayTexts(), static_cast<int>(row.texts.size()));
    for (int t = 0; t < p.NDisplayTexts(); ++t) EXPECT_EQ(p.GetDisplayText(t), row.texts[static_cast<std::size_t>(t)]);
  }
}

TEST_F(Parameters, ConfigurationDescribesTheProduct) {
  const iplug::Config& c = plug->GetConfig();
  EXPECT_EQ(c.nParams, 14);
  EXPECT_EQ(c.nPresets, 1);
  EXPECT_STREQ(c.pluginName, "Orvel Normalizer");
  EXPECT_STREQ(c.productName, "Orvel Normalizer");
  EXPECT_STREQ(c.mfrName, "Tessary");
  EXPECT_EQ(c.vendorVersion, 0x00010007u);
  EXPECT_EQ(c.uniqueID, 0x4F72766Eu);  // 'Orvn'
  EXPECT_EQ(c.mfrID, 0x54657379u);     // 'Tesy'
  EXPECT_FALSE(c.plugDoesMidiIn || c.plugDoesMidiOut || c.plugDoesMPE || c.plugDoesChunks);
  EXPECT_EQ(c.plugType, iplug::kPlugTypeEffect);
  EXPECT_TRUE(c.plugHasUI);
  EXPECT_EQ(c.plugWidth, 624);
  EXPECT_EQ(c.plugHeight, 496);
  EXPECT_EQ(c.plugMinWidth, 208);
  EXPECT_EQ(c.plugMaxWidth, 1872);
  EXPECT_EQ(c.plugMinHeight, 165);
  EXPECT_EQ(c.plugMaxHeight, 1488);
  EXPECT_FALSE(c.plugHostResize);
  ASSERT_EQ(plug->ChannelLayouts().size(), 2u);
  EXPECT_EQ(plug->ChannelLayouts()[0].nInputs, 1);
  EXPECT_EQ(plug->ChannelLayouts()[1].nOutputs, 2);
  // Until the first reset nothing is prepared, and the configuration declares the
  // engine's real delay at the default rate of 48 kHz: a first reset there changes nothing.
  EXPECT_FALSE(plug->GetEngine().IsPrepared());
  EXPECT_EQ(plug->GetLatency(), 161);
  ASSERT_EQ(plug->GetSampleRate(), 48000.0);
  ASSERT_TRUE(plug->Reset());
  EXPECT_EQ(plug->GetLatency(), 161);
  EXPECT_EQ(plug->GetEngine().LatencySamples(), 161);
  EXPECT_TRUE(host.events.empty());
}

TEST_F(Parameters, EngineSettingsTakeEachFieldFromItsOwnParameter) {
  const double values[kNumParams] = {-23.4, 1234, 56, 789, -1.5, 3.3, 0, 5, 1, -12.5, 4.2, 33.3, 444, 0.625};
  for (int i = 0; i < kNumParams; ++i) Preset(i, values[i]);
  EngineSettings s;
  plug->FillEngineSettings(s);
  EXPECT_EQ(s.targetLufs, -23.4f);
  EXPECT_EQ(s.releaseMs, 1234.0f);
  EXPECT_EQ(s.attackMs, 56.0f);
  EXPECT_EQ(s.customMs, 789.0f);
  EXPECT_EQ(s.ceiling, -1.5f);
  EXPECT_EQ(s.inputGain, 3.3f);
  EXPECT_FALSE(s.normalize);
  EXPECT_EQ(s.mode, kModeShortC);
  EXPECT_TRUE(s.compOn);
  EXPECT_EQ(s.compThresh, -12.5f);
  EXPECT_EQ(s.compRatio, 4.2f);
  EXPECT_EQ(s.compAttack, 33.3f);
  EXPECT_EQ(s.compRelease, 444.0f);
  EXPECT_EQ(s.outputVol, 0.625f);
}

TEST_F(Parameters, EngineSettingsSwitchAtOneHalfAndTakeWholeModes) {
  struct Case {
    int param;
    double hostNormalized;
    bool normalize, compOn;
    std::int32_t mode;
  };
  const Case cases[] = {
      {kParamNormalize, 0.49, false, false, kModeIntegrated},    {kParamNormalize, 0.5, true, false, kModeIntegrated},
      {kParamCompOn, 0.49, true, false, kModeIntegrated},        {kParamCompOn, 0.5, true, true, kModeIntegrated},
      {kParamMode, 1.99997 / 7.0, true, false, kModeIntegrated},  // rounded, not truncated to 1
      {kParamMode, 4.9 / 7.0, true, false, kModeShortC},         {kParamMode, 6.6 / 7.0, true, false, kModeCustomC},
      {kParamMode, 0.4 / 7.0, true, false, kModeMomentary},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "param " << c.param << " host value " << c.hostNormalized);
    Preset(kParamNormalize, 1);
    Preset(kParamCompOn, 0);
    Preset(kParamMode, kModeIntegrated);
    plug->SetParameterValueFromHost(c.param, c.hostNormalized);
    EngineSettings s;
    plug->FillEngineSettings(s);
    EXPECT_EQ(s.normalize, c.normalize);
    EXPECT_EQ(s.compOn, c.compOn);
    EXPECT_EQ(s.mode, c.mode);
  }
}

}  // namespace
