#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "PluginFixture.h"

namespace {

using orveltest::HostEvent;
using orveltest::UIEvent;
using ParamLinks = orveltest::PluginFixture;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The host's view of the events: (kind, parameter) in order.
std::vector<std::pair<HostEvent::EKind, int>> Gestures(const std::vector<HostEvent>& events) {
  std::vector<std::pair<HostEvent::EKind, int>> out;
  for (const HostEvent& e : events) out.emplace_back(e.kind, e.value);
  return out;
}

// An outer edit of `outer` that encloses complete gestures of each of `inner`.
std::vector<std::pair<HostEvent::EKind, int>> Nested(int outer, const std::vector<int>& inner) {
  std::vector<std::pair<HostEvent::EKind, int>> out = {{HostEvent::kBegin, outer}, {HostEvent::kPerform, outer}};
  for (int p : inner) {
    out.emplace_back(HostEvent::kBegin, p);
    out.emplace_back(HostEvent::kPerform, p);
    out.emplace_back(HostEvent::kEnd, p);
  }
  out.emplace_back(HostEvent::kEnd, outer);
  return out;
}

TEST_F(ParamLinks, ProgramMadeChangesAreClampedAndSentAsOneCompleteGesture) {
  struct Case {
    int param;
    double value, stored;
  };
  const Case cases[] = {
      {kParamTargetLufs, -23.5, -23.5}, {kParamTargetLufs, kNaN, 0.0}, {kParamTargetLufs, kInf, 0.0},
      {kParamTargetLufs, -kInf, -60.0}, {kParamTargetLufs, 5.0, 0.0},  {kParamTargetLufs, -100.0, -60.0},
      {kParamMode, 2.6, 3.0},           {kParamMode, -1.0, 0.0},       {kParamMode, kNaN, 7.0},
      {kParamNormalize, 0.4, 0.0},      {kParamOutputVol, 1.5, 1.0},   {kParamCompRatio, 0.0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "param " << c.param << " value " << c.value);
    host.events.clear();
    plug->SetParamPlain(c.param, c.value);
    EXPECT_DOUBLE_EQ(Value(c.param), c.stored);
    // Begin, the stored value, end; a mode set outside a batch also runs its links inside.
    ASSERT_GE(host.events.size(), 3u);
    EXPECT_EQ(host.events[0], (HostEvent{HostEvent::kBegin, c.param}));
    EXPECT_EQ(host.events[1].kind, HostEvent::kPerform);
    EXPECT_EQ(host.events[1].value, c.param);
    EXPECT_DOUBLE_EQ(host.events[1].normalized, plug->GetParam(c.param)->ToNormalized(c.stored));
    EXPECT_EQ(host.events.back(), (HostEvent{HostEvent::kEnd, c.param}));
    if (c.param != kParamMode) {
      EXPECT_EQ(host.events.size(), 3u);
    }
  }
  host.events.clear();
  for (int invalid : {-1, static_cast<int>(kNumParams)}) plug->SetParamPlain(invalid, 1.0);
  EXPECT_TRUE(host.events.empty());
}

TEST_F(ParamLinks, PickingAModeSetsItsWindowAndSpeedsAsTheLinkTableSays) {
  struct Case {
    int mode;
    double windowBefore, window, down, up;
    int startMode = kModeCustom;
  };
  const Case cases[] = {
      {kModeMomentary, 1000.0, 400.0, 80.0, 300.0},
      {kModeMomentaryC, 1000.0, 400.0, 80.0, 300.0},
      {kModeMomentary, 400.5, 400.5, 80.0, 300.0},  // within 0.5: kept
      {kModeMomentary, 399.6, 399.6, 80.0, 300.0},
      {kModeMomentaryC, 400.6, 400.0, 80.0, 300.0},
      {kModeShort, 3000.4, 3000.4, 250.0, 1000.0},
      {kModeShortC, 3000.6, 3000.0, 250.0, 1000.0},
      {kModeShort, 2999.4, 3000.0, 250.0, 1000.0},
      {kModeShortC, 2999.5, 2999.5, 250.0, 1000.0},
      {kModeIntegrated, 1000.0, 1000.0, 250.0, 1000.0},
      {kModeIntegratedC, 3000.6, 3000.6, 250.0, 1000.0},
      {kModeCustom, 1000.0, 1000.0, 123.0, 456.0, kModeMomentary},
      {kModeCustomC, 400.0, 400.0, 123.0, 456.0},
      {kModeMomentary, 1000.0, 400.0, 80.0, 300.0, kModeMomentary},  // the selected mode again
  };
  OpenEditor();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", window " << c.windowBefore);
    Preset(kParamMode, c.startMode);
    Preset(kParamCustomMs, c.windowBefore);
    Preset(kParamAttackMs, 123.0);
    Preset(kParamReleaseMs, 456.0);
    host.events.clear();
    ui.events.clear();

    EditInEditor(kParamMode, c.mode);

    EXPECT_EQ(Value(kParamMode), c.mode);
    EXPECT_DOUBLE_EQ(Value(kParamCustomMs), c.window);
    EXPECT_DOUBLE_EQ(Value(kParamAttackMs), c.down);
    EXPECT_DOUBLE_EQ(Value(kParamReleaseMs), c.up);
    std::vector<int> linked;
    if (c.window != c.windowBefore) linked.push_back(kParamCustomMs);
    if (WindowOfMode(c.mode) != kModeCustom) linked.insert(linked.end(), {kParamAttackMs, kParamReleaseMs});
    EXPECT_EQ(Gestures(host.events), Nested(kParamMode, linked));
    // Every control shows the result, then everything is redrawn, for Custom too.
    EXPECT_EQ(ui.Count(UIEvent::kValue), kNumParams);
    ASSERT_FALSE(ui.events.empty());
    EXPECT_EQ(ui.events.back().kind, UIEvent::kDirty);
  }
}

TEST_F(ParamLinks, TurningTheWindowSelectsTheCustomModeOfTheCurrentWeighting) {
  OpenEditor();
  for (int mode = 0; mode < kNumModes; ++mode) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    const int custom = mode >= kModeMomentaryC ? kModeCustomC : kModeCustom;
    Preset(kParamMode, mode);
    Preset(kParamAttackMs, 123.0);
    host.events.clear();
    ui.events.clear();

    EditInEditor(kParamCustomMs, 1234.0);

    EXPECT_EQ(Value(kParamMode), custom);
    EXPECT_DOUBLE_EQ(Value(kParamCustomMs), 1234.0);
    EXPECT_EQ(Value(kParamAttackMs), 123.0);
    const bool switched = mode != custom;
    EXPECT_EQ(Gestures(host.events),
              Nested(kParamCustomMs, switched ? std::vector<int>{kParamMode} : std::vector<int>{}));
    EXPECT_EQ(ui.Count(UIEvent::kDirty), switched ? 1 : 0);
  }
}

TEST_F(ParamLinks, HostStateDelegateAndOtherEditsLinkNothing) {
  OpenEditor();
  Preset(kParamCustomMs, 1000.0);
  Preset(kParamAttackMs, 123.0);
  Preset(kParamReleaseMs, 456.0);
  Preset(kParamMode, kModeShortC);

  plug->SetParameterValueFromHost(kParamMode, 0.0);  // Momentary by automation
  plug->SetParameterValueFromHost(kParamCustomMs, 0.5);
  plug->OnTimer();
  for (iplug::EParamSource source : {iplug::kReset, iplug::kHost, iplug::kPresetRecall, iplug::kDelegate}) {
    plug->OnParamChangeUI(kParamMode, source);
    plug->OnParamChangeUI(kParamCustomMs, source);
  }
  EditInEditor(kParamTargetLufs, -20.0);

  EXPECT_EQ(Value(kParamMode), kModeMomentary);
  EXPECT_NEAR(Value(kParamCustomMs), 5005.0, 1e-9);
  EXPECT_EQ(Value(kParamAttackMs), 123.0);
  EXPECT_EQ(Value(kParamReleaseMs), 456.0);
  EXPECT_EQ(Gestures(host.events), Nested(kParamTargetLufs, {}));
  EXPECT_EQ(ui.Count(UIEvent::kDirty), 0);
}

}  // namespace
