/*
 * Checks the parameter class through a test plugin: values set by any route are rounded when
 * stepped and pinned into range, normalisation is linear, the Init calls fix type, range, default
 * and texts, the display text follows the step, and typed text is parsed. SetFrom is the one
 * switch that sends a value through plain Set, SetNormalized, the host entry or the editor entry,
 * so each table row names its route by ESource. Most cases build a fresh TestPlugin, so an earlier
 * set cannot leak into the next expectation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "IParam.h"
#include "TestPlugin.h"

namespace {

using orveltest::kTestChoice;
using orveltest::kTestGain;
using orveltest::kTestSwitch;
using orveltest::TestPlugin;

// Non-finite inputs for the range test; a NaN is expected to leave the stored value as it was.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The ways a value reaches a parameter.
enum class ESource { kPlain, kNormalized, kHost, kEditor };

// Route name for failure messages; the final return is reached only for a value outside the four
// enumerators.
const char* Name(ESource source) {
  switch (source) {
    case ESource::kPlain:
      return "plain";
    case ESource::kNormalized:
      return "normalized";
    case ESource::kHost:
      return "host";
    case ESource::kEditor:
      return "editor";
  }
  return "";
}

// Host and editor values go to the plugin by index and, as the tables show, are normalized: the
// gain's range is -24..24, so host 0.51 gives -24 + 0.51 * 48 = 0.48.
void SetFrom(TestPlugin& plug, ESource source, int paramIdx, double value) {
  switch (source) {
    case ESource::kPlain:
      plug.GetParam(paramIdx)->Set(value);
      break;
    case ESource::kNormalized:
      plug.GetParam(paramIdx)->SetNormalized(value);
      break;
    case ESource::kHost:
      plug.SetParameterValueFromHost(paramIdx, value);
      break;
    case ESource::kEditor:
      plug.SendParameterValueFromUI(paramIdx, value);
      break;
  }
}

// Stepped values are rounded to the nearest whole number, halves up, on every route. The choice
// spans 0..3, so normalized 1.99997 / 3 becomes 1.99997 and then 2, editor 0.34 becomes 1.02 and
// then 1, and host 0.5 becomes 1.5 and then 2.
TEST(IParam, SteppedValuesAreRoundedToWholeNumbersOnEverySet) {
  struct Case {
    ESource source;
    int param;
    double input;
    double expected;
  };
  const Case cases[] = {
      {ESource::kNormalized, kTestChoice, 1.99997 / 3.0, 2.0},
      {ESource::kHost, kTestChoice, 1.99997 / 3.0, 2.0},
      {ESource::kEditor, kTestChoice, 0.34, 1.0},
      {ESource::kHost, kTestChoice, 0.5, 2.0},  // 1.5: halves go up
      {ESource::kPlain, kTestChoice, 2.49, 2.0},
      {ESource::kPlain, kTestChoice, 2.5, 3.0},
      {ESource::kPlain, kTestSwitch, 0.49, 0.0},
      {ESource::kPlain, kTestSwitch, 0.5, 1.0},
      {ESource::kEditor, kTestSwitch, 0.7, 1.0},
      {ESource::kPlain, kTestGain, 1.23, 1.23},  // continuous: kept as given
      {ESource::kHost, kTestGain, 0.51, 0.48},
  };
  // A new plugin per case starts every parameter at its default.
  for (const Case& c : cases) {
    TestPlugin plug;
    SetFrom(plug, c.source, c.param, c.input);
    EXPECT_NEAR(plug.GetParam(c.param)->Value(), c.expected, 1e-12) << Name(c.source) << " " << c.input;
  }
}

// Every route and parameter takes infinities, huge values, values past the gain's range and NaN.
// Each positive input here is above the top of both the plain and the normalized range, so it must
// land on the maximum, and each negative one on the minimum.
TEST(IParam, EveryStoredValueIsFiniteAndInsideTheRangeWhateverTheSource) {
  const double inputs[] = {kInf, -kInf, 1e300, -1e300, 25.0, -25.0, kNaN};
  for (ESource source : {ESource::kPlain, ESource::kNormalized, ESource::kHost, ESource::kEditor}) {
    for (int param : {kTestGain, kTestSwitch, kTestChoice}) {
      for (double input : inputs) {
        TestPlugin plug;
        // The reference is taken before the set, so reading through it afterwards sees the new
        // stored value.
        const iplug::IParam& p = *plug.GetParam(param);
        const double before = p.Value();
        SetFrom(plug, source, param, input);
        const double v = p.Value();
        SCOPED_TRACE(testing::Message() << Name(source) << " param " << param << " input " << input);
        // A fatal assertion ends the whole test at the first non-finite value, before the range
        // checks run on it.
        ASSERT_TRUE(std::isfinite(v));
        EXPECT_GE(v, p.GetMin());
        EXPECT_LE(v, p.GetMax());
        if (std::isnan(input))
          EXPECT_EQ(v, before);  // not a number changes nothing
        else
          EXPECT_EQ(v, input > 0.0 ? p.GetMax() : p.GetMin());
      }
    }
  }
}

// The gain spans -24..24: 6 normalizes to 30 / 48 = 0.625, 0.25 maps back to -24 + 12 = -12, and
// 30 and -0.5 lie outside the ends and are pinned to them.
TEST(IParam, NormalisationIsLinearAndClampedToTheRange) {
  TestPlugin plug;
  const iplug::IParam& gain = *plug.GetParam(kTestGain);
  EXPECT_DOUBLE_EQ(gain.ToNormalized(-24.0), 0.0);
  EXPECT_DOUBLE_EQ(gain.ToNormalized(6.0), 0.625);
  EXPECT_DOUBLE_EQ(gain.ToNormalized(30.0), 1.0);
  EXPECT_DOUBLE_EQ(gain.FromNormalized(0.25), -12.0);
  EXPECT_DOUBLE_EQ(gain.FromNormalized(-0.5), -24.0);
  plug.GetParam(kTestGain)->Set(12.0);
  EXPECT_DOUBLE_EQ(gain.GetNormalized(), 0.75);
}

// InitEnum with three entries gives the range 0..2, so the default of 9 is pinned to 2 and the
// index 3 has no entry, which yields empty text.
TEST(IParam, InitDescribesTheParameterAndConstrainsItsDefault) {
  iplug::IParam list;
  list.InitEnum("Mode", 9, {"a", "b", "c"});
  EXPECT_EQ(list.Type(), iplug::IParam::kTypeEnum);
  EXPECT_TRUE(list.GetStepped());
  EXPECT_EQ(list.GetMin(), 0.0);
  EXPECT_EQ(list.GetMax(), 2.0);
  EXPECT_EQ(list.GetDefault(), 2.0);
  EXPECT_EQ(list.Value(), 2.0);
  EXPECT_STREQ(list.GetDisplayText(1), "b");
  EXPECT_STREQ(list.GetDisplayText(3), "");

  iplug::IParam onOff;
  onOff.InitBool("Power", true);
  EXPECT_TRUE(onOff.GetStepped());
  EXPECT_TRUE(onOff.Bool());
  EXPECT_STREQ(onOff.GetDisplayText(0), "off");
  EXPECT_STREQ(onOff.GetDisplayText(1), "on");

  iplug::IParam level;
  // The arguments run default, minimum, maximum, step: the default of -100 lies below the range
  // -60..0 and is stored as -60.
  level.InitDouble("Level", -100.0, -60.0, 0.0, 0.1, "dB", iplug::IParam::kFlagsNone, "Main");
  EXPECT_FALSE(level.GetStepped());
  EXPECT_EQ(level.GetDefault(), -60.0);
  EXPECT_EQ(level.GetLabel(), "dB");
  EXPECT_EQ(level.GetGroup(), "Main");
  // SetToDefault brings back the stored, already pinned default and not the -3 set before it.
  level.Set(-3.0);
  level.SetToDefault();
  EXPECT_EQ(level.Value(), -60.0);
}

}  // namespace

namespace {

// The decimals follow the step: 0.1 gives one, 1 gives none, 0.25 gives two, 0.001 gives three,
// and no step gives two. Stepped parameters show their entry text instead, so choice 2 reads "C"
// and the switch's default reads "off".
TEST(IParam, TheDisplayTextShowsTheStepsDecimalsOrTheValuesText) {
  struct Case {
    const char* what;
    double step, value;
    bool withLabel;
    const char* expected;
  };
  const Case cases[] = {
      {"step 0.1: one decimal", 0.1, -14.0, false, "-14.0"},
      {"step 1: none", 1.0, 300.0, false, "300"},
      {"step 0.25: two", 0.25, 1.25, false, "1.25"},
      {"step 0.001: three, rounded", 0.001, 0.12345, false, "0.123"},
      {"no step: two", 0.0, 1.0 / 3.0, false, "0.33"},
      {"with the label", 0.1, 2.5, true, "2.5 dB"},
      {"a negative value rounding to zero keeps its sign", 0.1, -0.04, false, "-0.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    iplug::IParam param;
    // The range -1000..1000 is wide enough that no case value is pinned.
    param.InitDouble("Level", 0.0, -1000.0, 1000.0, c.step, "dB");
    param.Set(c.value);
    EXPECT_EQ(param.GetDisplay(c.withLabel), c.expected);
  }
  TestPlugin plug;
  plug.GetParam(kTestChoice)->Set(2.0);
  EXPECT_EQ(plug.GetParam(kTestChoice)->GetDisplay(), "C");
  EXPECT_EQ(plug.GetParam(kTestSwitch)->GetDisplay(), "off");
}

// The minimum of -1.7e308 written out in full has 309 integer digits, and a step of 0.000001 asks
// for six decimals, so the text is 317 characters long and reads back to the same double.
TEST(IParam, TheDisplayTextOfAHugeValueIsWholeAndNeverOverrunsABuffer) {
  iplug::IParam huge;
  huge.InitDouble("Huge", -1.7e308, -1.7e308, 1e300, 0.000001);
  const std::string text = huge.GetDisplay();
  EXPECT_EQ(text.size(), 1u + 309u + 1u + 6u);  // sign, digits, point, decimals
  EXPECT_EQ(std::stod(text), -1.7e308);
}

// Text is accepted as one of the parameter's display texts ("D" gives 3) or as a finite decimal
// with a point, white space around it allowed. Commas, hex, words, trailing labels and overflow
// are refused, and an underflow reads as zero.
TEST(IParam, TypedTextsAreReadAsDisplayTextsOrNumbersWithAPoint) {
  TestPlugin plug;
  const iplug::IParam& gain = *plug.GetParam(kTestGain);
  const iplug::IParam& choice = *plug.GetParam(kTestChoice);
  struct Case {
    const iplug::IParam& param;
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {gain, "3.5", true, 3.5},    {gain, "\t-2 ", true, -2.0}, {gain, "+1e2", true, 100.0}, {choice, "D", true, 3.0},
      {choice, "1", true, 1.0},    {gain, "3,5", false, 0.0},   {gain, "", false, 0.0},      {gain, "  ", false, 0.0},
      {gain, "+", false, 0.0},     {gain, "--1", false, 0.0},   {gain, "+-1", false, 0.0},   {gain, "inf", false, 0.0},
      {gain, "1e999", false, 0.0}, {gain, "nan", false, 0.0},   {gain, "0x10", false, 0.0},  {gain, "2 dB", false, 0.0},
      {choice, "d", false, 0.0},   {gain, "-+1", false, 0.0},   {gain, "1e+-5", false, 0.0}, {gain, ".", false, 0.0},
      {gain, "1e-400", true, 0.0}, {gain, " -1e-99999999999999999999", true, -0.0},
      {gain, "1e99999999999999999999", false, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The -99 sentinel shows that a refused text leaves the output untouched.
    double value = -99.0;
    EXPECT_EQ(c.param.StringToValue(c.text, value), c.ok);
    // EXPECT_EQ holds 0.0 and -0.0 equal, so the sign of an underflowed zero is not checked here.
    EXPECT_EQ(value, c.ok ? c.value : -99.0);
  }
}

}  // namespace
