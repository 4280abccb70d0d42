#include <string>

#include "HostFixture.h"

namespace vst3test {
namespace {

using Steinberg::kResultOk;
using Steinberg::Vst::ParameterInfo;

std::string Ascii(const Steinberg::char16* text) {
  std::string ascii;
  for (std::size_t i = 0; i < 128 && text[i]; ++i) ascii.push_back(static_cast<char>(text[i]));
  return ascii;
}

using Instance = HostFixture;

TEST_F(Instance, HasTheFourteenParametersThenTheBypass) {
  std::unique_ptr<Effect> effect = CreateEffect();
  ASSERT_TRUE(effect->controller);
  ASSERT_EQ(effect->controller->getParameterCount(), 15);
  const struct {
    const char* title;
    const char* units;
    int stepCount;
    const char* defaultText;
  } table[] = {
      {"Target LUFS", "LUFS", 0, "-14.0 LUFS"}, {"Up Speed", "ms", 0, "300 ms"},
      {"Down Speed", "ms", 0, "80 ms"},         {"Window", "ms", 0, "1000 ms"},
      {"Limiter", "dBFS", 0, "-0.3 dBFS"},      {"Input Gain", "dB", 0, "0.0 dB"},
      {"Auto Normalize", "", 1, "on"},          {"Mode", "", 7, "Integrated"},
      {"Compressor", "", 1, "off"},             {"Comp Threshold", "dB", 0, "-20.0 dB"},
      {"Comp Ratio", ":1", 0, "3.0:1"},         {"Comp Attack", "ms", 0, "10.0 ms"},
      {"Comp Release", "ms", 0, "150 ms"},      {"Output Volume", "", 0, "1.000"},
      {"Bypass", "", 1, "off"},
  };
  for (int i = 0; i < 15; ++i) {
    SCOPED_TRACE(i);
    ParameterInfo info{};
    ASSERT_EQ(effect->controller->getParameterInfo(i, info), kResultOk);
    EXPECT_EQ(info.id, i < 14 ? static_cast<Steinberg::Vst::ParamID>(i) : kBypassId);
    EXPECT_EQ(Ascii(info.title), table[i].title);
    EXPECT_EQ(Ascii(info.units), table[i].units);
    EXPECT_EQ(info.stepCount, table[i].stepCount);
    EXPECT_EQ((info.flags & ParameterInfo::kIsBypass) != 0, i == 14);
    EXPECT_EQ((info.flags & ParameterInfo::kIsList) != 0, i == kMode);
    Steinberg::Vst::String128 text{};
    ASSERT_EQ(effect->controller->getParamStringByValue(info.id, info.defaultNormalizedValue, text), kResultOk);
    EXPECT_EQ(Ascii(text), table[i].defaultText);
    EXPECT_DOUBLE_EQ(effect->controller->getParamNormalized(info.id), info.defaultNormalizedValue);
  }
}

// Which reference the host drops first, and whether the factory goes before its instance.
struct ReleaseOrder {
  const char* name;
  int first;  // 0 component, 1 processor, 2 controller
  bool factoryFirst;
  bool terminate;  // a host that forgets to terminate still gets everything released
};

void PrintTo(const ReleaseOrder& order, std::ostream* os) { *os << order.name; }

class ReleaseOrders : public HostFixture, public testing::WithParamInterface<ReleaseOrder> {};

TEST_P(ReleaseOrders, AnyOrderReleasesTheInstanceExactlyOnce) {
  const ReleaseOrder order = GetParam();
  std::unique_ptr<Effect> effect = CreateEffect();
  ASSERT_TRUE(effect->component);
  ASSERT_TRUE(effect->Start(2, 44100.0, 256, false));
  if (order.factoryFirst) factory = nullptr;
  effect->component->setActive(false);
  if (order.terminate) {
    effect->controller->setComponentHandler(nullptr);
    effect->component->terminate();
  }
  Steinberg::IPtr<Steinberg::Vst::IComponent> component = effect->component;
  Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> processor = effect->processor;
  Steinberg::IPtr<Steinberg::Vst::IEditController> controller = effect->controller;
  effect->component = nullptr;  // the effect now tears nothing down
  effect->processor = nullptr;
  effect->controller = nullptr;
  if (order.first == 1) processor = nullptr;
  if (order.first == 2) controller = nullptr;
  component = nullptr;
  processor = nullptr;
  controller = nullptr;
  factory = nullptr;
  EXPECT_EQ(handler.References(), 0);
  EXPECT_EQ(host.References(), 0);
  EXPECT_TRUE(host.timers.empty());
}

INSTANTIATE_TEST_SUITE_P(Orders, ReleaseOrders,
                         testing::Values(ReleaseOrder{"ComponentFirst", 0, false, true},
                                         ReleaseOrder{"ProcessorFirst", 1, false, true},
                                         ReleaseOrder{"ControllerFirst", 2, false, true},
                                         ReleaseOrder{"FactoryBeforeInstance", 2, true, true},
                                         ReleaseOrder{"WithoutTerminate", 1, false, false}),
                         [](const testing::TestParamInfo<ReleaseOrder>& order) { return std::string(order.param.name); });

}  // namespace
}  // namespace vst3test
