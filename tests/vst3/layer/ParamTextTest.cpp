#include <gtest/gtest.h>

#include <optional>

#include "ParamText.h"

namespace {

struct Params {
  Params() {
    target.InitDouble("Target", -14.0, -60.0, 0.0, 0.1, "LUFS");
    speed.InitDouble("Speed", 300.0, 10.0, 4000.0, 1.0, "ms");
    ratio.InitDouble("Ratio", 3.0, 1.0, 8.0, 0.1, ":1");
    volume.InitDouble("Volume", 1.0, 0.0, 1.0, 0.001);
    onOff.InitBool("Switch", true);
    mode.InitEnum("Mode", 2, {"Momentary", "Short", "Integrated", "Custom C"});
  }
  iplug::IParam target, speed, ratio, volume, onOff, mode;
};

TEST(ParamText, ShowsStepDecimalsAndTheLabelOrTheValueText) {
  Params p;
  const struct {
    const iplug::IParam* param;
    double plain;
    const char* text;
  } table[] = {
      {&p.target, -14.0, "-14.0 LUFS"}, {&p.target, -0.04, "0.0 LUFS"}, {&p.target, -59.96, "-60.0 LUFS"},
      {&p.speed, 300.4, "300 ms"},      {&p.ratio, 3.0, "3.0:1"},       {&p.volume, 0.5, "0.500"},
      {&p.onOff, 0.0, "off"},           {&p.onOff, 1.0, "on"},          {&p.mode, 3.0, "Custom C"},
  };
  for (const auto& c : table) EXPECT_EQ(iplug::DisplayText(*c.param, c.param->ToNormalized(c.plain)), c.text);
}

TEST(ParamText, ParsesNumbersWithOrWithoutTheLabelAndValueTextsInAnyCase) {
  Params p;
  const struct {
    const iplug::IParam* param;
    const char* text;
    std::optional<double> plain;
  } table[] = {
      {&p.target, "-23", -23.0},     {&p.target, " -9.5 lufs ", -9.5}, {&p.target, "+5", 0.0},
      {&p.target, "-100", -60.0},    {&p.target, "loud", std::nullopt}, {&p.target, "-9 dB", std::nullopt},
      {&p.target, "nan", std::nullopt}, {&p.ratio, "4:1", 4.0},       {&p.onOff, "ON", 1.0},
      {&p.mode, "custom c", 3.0},    {&p.mode, "1", 1.0},              {&p.mode, "Long", std::nullopt},
      {&p.target, "+-9", std::nullopt}, {&p.target, "-+9 LUFS", std::nullopt}, {&p.target, "1e-400 LUFS", 0.0},
      {&p.target, "-.5e1", -5.0},    {&p.target, "0x10", std::nullopt}, {&p.target, "-inf", std::nullopt},
      {&p.target, "-1e999", std::nullopt}, {&p.target, "-", std::nullopt}, {&p.target, ". LUFS", std::nullopt},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.text);
    const std::optional<double> normalized = iplug::ParseDisplayText(*c.param, c.text);
    ASSERT_EQ(normalized.has_value(), c.plain.has_value());
    if (c.plain) {
      EXPECT_DOUBLE_EQ(c.param->FromNormalized(*normalized), *c.plain);
    }
  }
}

TEST(ParamText, AHostsTextAndTheEditorsTypedTextReadTheSameNumbers) {
  iplug::IParam gain;
  gain.InitDouble("Gain", 0.0, -1e300, 1e300, 0.1);
  const char* const texts[] = {
      "-9",  "+9",    " 2.5\t", "9.",    ".9",     "1e5",   "1e-400", "-1e-400", "1e999", "+-9", "-+9", "--9",
      "+",   "-",     ".",      "1e",    "1e+-5",  "0x",    "0x10",   "inf",     "nan",   "2 x", "",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    double plain = 0.0;
    const bool typed = gain.StringToValue(text, plain);
    const std::optional<double> host = iplug::ParseDisplayText(gain, text);
    ASSERT_EQ(host.has_value(), typed);
    if (typed) {
      EXPECT_EQ(*host, gain.ToNormalized(gain.Constrain(plain)));
    }
  }
}

}  // namespace
