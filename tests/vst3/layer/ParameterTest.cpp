#include <string>

#include "LayerFixture.h"
#include "Vst3Text.h"
#include "pluginterfaces/vst/ivstunits.h"

namespace vst3test {
namespace {

using Steinberg::Vst::ParameterInfo;

std::string Ascii(const Steinberg::Vst::String128 text) { return iplug::AsciiOf(text, 128); }

using Parameters = LayerFixture;

TEST_F(Parameters, DescribeThePluginsParametersThenTheBypass) {
  ASSERT_EQ(effect->getParameterCount(), kNumLayerParams + 1);
  struct Expected {
    Steinberg::Vst::ParamID id;
    const char* title;
    const char* units;
    int stepCount;
    double defaultNormalized;
    Steinberg::int32 flags;
  };
  const Expected table[] = {
      {0, "Gain", "dB", 0, 0.5, ParameterInfo::kCanAutomate},
      {1, "Switch", "", 1, 0.0, ParameterInfo::kCanAutomate},
      {2, "Choice", "", 3, 1.0 / 3.0, ParameterInfo::kCanAutomate | ParameterInfo::kIsList},
      {65536, "Bypass", "", 1, 0.0, ParameterInfo::kCanAutomate | ParameterInfo::kIsBypass},
  };
  for (int i = 0; i < kNumLayerParams + 1; ++i) {
    SCOPED_TRACE(i);
    ParameterInfo info{};
    ASSERT_EQ(effect->getParameterInfo(i, info), Steinberg::kResultOk);
    const Expected& e = table[i];
    EXPECT_EQ(info.id, e.id);
    EXPECT_EQ(Ascii(info.title), e.title);
    EXPECT_EQ(Ascii(info.shortTitle), e.title);
    EXPECT_EQ(Ascii(info.units), e.units);
    EXPECT_EQ(info.stepCount, e.stepCount);
    EXPECT_DOUBLE_EQ(info.defaultNormalizedValue, e.defaultNormalized);
    EXPECT_EQ(info.unitId, Steinberg::Vst::kRootUnitId);
    EXPECT_EQ(info.flags, e.flags);
  }
  ParameterInfo info{};
  EXPECT_NE(effect->getParameterInfo(kNumLayerParams + 1, info), Steinberg::kResultOk);
  EXPECT_NE(effect->getParameterInfo(-1, info), Steinberg::kResultOk);
}

TEST_F(Parameters, ValuesConvertAndShowAsTheHostAsksForThem) {
  Steinberg::Vst::String128 text{};
  ASSERT_EQ(effect->getParamStringByValue(kLayerGain, Normalized(kLayerGain, -6.27), text), Steinberg::kResultOk);
  EXPECT_EQ(Ascii(text), "-6.3 dB");
  ASSERT_EQ(effect->getParamStringByValue(kLayerChoice, 1.0, text), Steinberg::kResultOk);
  EXPECT_EQ(Ascii(text), "D");
  ASSERT_EQ(effect->getParamStringByValue(iplug::kBypassParamId, 1.0, text), Steinberg::kResultOk);
  EXPECT_EQ(Ascii(text), "on");
  EXPECT_NE(effect->getParamStringByValue(77, 0.5, text), Steinberg::kResultOk);

  Steinberg::Vst::TChar typed[] = u"12 dB";
  double normalized = -1.0;
  ASSERT_EQ(effect->getParamValueByString(kLayerGain, typed, normalized), Steinberg::kResultOk);
  EXPECT_DOUBLE_EQ(normalized, 0.75);
  Steinberg::Vst::TChar nonsense[] = u"loud";
  EXPECT_EQ(effect->getParamValueByString(kLayerGain, nonsense, normalized), Steinberg::kResultFalse);

  EXPECT_DOUBLE_EQ(effect->normalizedParamToPlain(kLayerGain, 0.25), -12.0);
  EXPECT_DOUBLE_EQ(effect->plainParamToNormalized(kLayerChoice, 2.0), 2.0 / 3.0);
  EXPECT_DOUBLE_EQ(effect->getParamNormalized(kLayerChoice), 1.0 / 3.0);
}

TEST_F(Parameters, AControllerChangeIsStoredAtOnceAndReachesTheEditorSideAsAHostChange) {
  RunLoopHost host;
  ASSERT_EQ(effect->initialize(static_cast<Steinberg::Vst::IHostApplication*>(&host)), Steinberg::kResultOk);
  ASSERT_EQ(effect->setParamNormalized(kLayerSwitch, 1.0), Steinberg::kResultOk);
  ASSERT_EQ(effect->setParamNormalized(iplug::kBypassParamId, 1.0), Steinberg::kResultOk);
  EXPECT_EQ(effect->setParamNormalized(99, 1.0), Steinberg::kInvalidArgument);

  EXPECT_EQ(plug->GetParam(kLayerSwitch)->Value(), 1.0);
  EXPECT_EQ(effect->getParamNormalized(iplug::kBypassParamId), 1.0);
  EXPECT_TRUE(plug->notifications.empty());  // the editor side hears of it at its next tick

  host.FireTimers();
  const std::vector<LayerNotification> expected = {{LayerNotification::kChange, kLayerSwitch, iplug::kHost},
                                                   {LayerNotification::kChangeUI, kLayerSwitch, iplug::kHost},
                                                   {LayerNotification::kIdle}};
  EXPECT_EQ(plug->notifications, expected);
  effect->terminate();
}

TEST_F(Parameters, EditsMadeByThePluginReachTheComponentHandlerAsGestures) {
  plug->BeginInformHostOfParamChangeFromUI(kLayerGain);
  plug->SendParameterValueFromUI(kLayerGain, 0.75);
  plug->EndInformHostOfParamChangeFromUI(kLayerGain);
  const std::vector<HandlerEvent> expected = {{HandlerEvent::kBegin, kLayerGain},
                                              {HandlerEvent::kPerform, kLayerGain, 0.75},
                                              {HandlerEvent::kEnd, kLayerGain}};
  EXPECT_EQ(handler.events, expected);
}

}  // namespace
}  // namespace vst3test
