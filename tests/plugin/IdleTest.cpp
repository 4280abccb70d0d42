#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "PluginFixture.h"

namespace {

using orveltest::HostEvent;
using orveltest::UIEvent;
using Idle = orveltest::PluginFixture;

constexpr std::int64_t kMs = 1'000'000;

std::int64_t Ticks(const OrvelNormalizer& plug) { return plug.GetHistory().mTickCount; }

TEST_F(Idle, MeterTicksFollowElapsedTimeAtThirtyPerSecond) {
  struct Step {
    std::int64_t advanceNs;
    int ticks;
  };
  struct Sequence {
    const char* what;
    std::vector<Step> steps;
  };
  const Sequence sequences[] = {
      {"20 ms steps carry the remainder", {{0, 0}, {20 * kMs, 0}, {20 * kMs, 1}, {26 * kMs, 0}, {1 * kMs, 1}}},
      {"a gap of exactly 0.5 s is caught up, three ticks per call",
       {{0, 0}, {500 * kMs, 3}, {0, 3}, {0, 3}, {0, 3}, {0, 3}, {0, 0}}},
      {"a gap over 0.5 s is dropped and the clock resynchronised", {{0, 0}, {500 * kMs + 1, 0}, {40 * kMs, 1}}},
      {"a lag under 0.5 s is worked off at most three ticks per call",
       {{0, 0}, {400 * kMs, 3}, {20 * kMs, 3}, {20 * kMs, 3}, {20 * kMs, 3}, {20 * kMs, 2}}},
  };
  for (const Sequence& sequence : sequences) {
    SCOPED_TRACE(sequence.what);
    orveltest::UILog log;  // outlives the editor, which records its end into it
    auto fresh = CreatePluginInstance(iplug::InstanceInfo{});
    fresh->SetClock(clock);
    fresh->mMakeGraphicsFunc = orveltest::MakeRecordingGraphicsFunc(log, *fresh);
    ASSERT_NE(fresh->OpenWindow({}), nullptr);
    for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
      const Step& step = sequence.steps[i];
      clock.AdvanceNs(step.advanceNs);
      const std::int64_t before = Ticks(*fresh);
      log.events.clear();
      fresh->OnIdle();
      EXPECT_EQ(Ticks(*fresh) - before, step.ticks) << "step " << i;
      // After ticks only the controls whose picture changed are redrawn.
      EXPECT_EQ(log.Count(UIEvent::kChangedDirty), step.ticks > 0 ? 1 : 0) << "step " << i;
      EXPECT_EQ(log.Count(UIEvent::kDirty), 0) << "step " << i;
    }
  }
}

TEST_F(Idle, WithoutAnEditorTheHistoryPausesAndReopeningRestartsTheClock) {
  OpenEditor();
  plug->OnIdle();
  clock.AdvanceMs(40);
  plug->OnIdle();
  EXPECT_EQ(Ticks(*plug), 1);

  plug->CloseWindow();
  clock.AdvanceMs(40);
  plug->OnIdle();
  EXPECT_EQ(Ticks(*plug), 1);

  OpenEditor();
  clock.AdvanceMs(40);
  plug->OnIdle();  // only sets the clock
  EXPECT_EQ(Ticks(*plug), 1);
  clock.AdvanceMs(40);
  plug->OnIdle();
  EXPECT_EQ(Ticks(*plug), 2);
}

TEST_F(Idle, AFactoryPresetIsAppliedAtTheNextIdleCallWithoutLinks) {
  Preset(kParamMode, kModeCustomC);
  Preset(kParamCustomMs, 1234.0);
  Preset(kParamNormalize, 0.0);
  Preset(kParamInputGain, 3.0);
  plug->PostFactoryPreset({-16.0f, -1.0f, 1200.0f, 300.0f});

  plug->OnIdle();  // no editor: the action waits
  EXPECT_TRUE(host.events.empty());
  EXPECT_EQ(Value(kParamMode), kModeCustomC);

  OpenEditor();
  plug->OnIdle();
  EXPECT_DOUBLE_EQ(Value(kParamTargetLufs), -16.0);
  EXPECT_DOUBLE_EQ(Value(kParamCeiling), -1.0);
  EXPECT_DOUBLE_EQ(Value(kParamReleaseMs), 1200.0);
  EXPECT_DOUBLE_EQ(Value(kParamAttackMs), 300.0);
  EXPECT_EQ(Value(kParamMode), kModeIntegrated);
  EXPECT_EQ(Value(kParamNormalize), 1.0);
  EXPECT_DOUBLE_EQ(Value(kParamCustomMs), 1234.0);  // no mode links
  EXPECT_DOUBLE_EQ(Value(kParamInputGain), 3.0);

  std::vector<HostEvent::EKind> kinds;
  std::vector<int> params;
  for (const HostEvent& e : host.events) {
    kinds.push_back(e.kind);
    if (e.kind == HostEvent::kBegin) params.push_back(e.value);
  }
  EXPECT_EQ(params, (std::vector<int>{kParamTargetLufs, kParamCeiling, kParamReleaseMs, kParamAttackMs, kParamMode,
                                      kParamNormalize}));
  const HostEvent::EKind gesture[3] = {HostEvent::kBegin, HostEvent::kPerform, HostEvent::kEnd};
  ASSERT_EQ(kinds.size(), 18u);
  for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(kinds[i], gesture[i % 3]) << i;
  EXPECT_EQ(ui.Count(UIEvent::kValue), kNumParams);
  EXPECT_EQ(ui.Count(UIEvent::kDirty), 1);

  host.events.clear();
  plug->OnIdle();
  EXPECT_TRUE(host.events.empty());  // carried out once
}

// Records each layout into the recording editor.
class LayoutRecordingNormalizer : public OrvelNormalizer {
 public:
  using OrvelNormalizer::OrvelNormalizer;
  void LayoutUI(iplug::igraphics::IGraphics* pGraphics) override {
    static_cast<orveltest::RecordingGraphics*>(pGraphics)->RecordLayout();
  }
};

TEST_F(Idle, ALanguageSwitchRebuildsTheEditorAtTheNextIdleCall) {
  LayoutRecordingNormalizer recording{iplug::InstanceInfo{}};
  recording.SetClock(clock);
  recording.mMakeGraphicsFunc = orveltest::MakeRecordingGraphicsFunc(ui, recording);
  ASSERT_NE(recording.OpenWindow({}), nullptr);
  EXPECT_EQ(ui.Count(UIEvent::kLayout), 1);
  ui.events.clear();

  recording.SwitchLanguage(orvelui::kLangEnglish);
  EXPECT_EQ(orvelui::gLang.load(), orvelui::kLangEnglish);
  EXPECT_TRUE(ui.events.empty());  // nothing happens inside the switch

  recording.OnIdle();
  std::vector<UIEvent::EKind> expected = {UIEvent::kRemoveAll, UIEvent::kLayout};
  expected.insert(expected.end(), kNumParams, UIEvent::kValue);
  expected.push_back(UIEvent::kDirty);
  EXPECT_EQ(ui.Kinds(), expected);

  ui.events.clear();
  recording.OnIdle();
  EXPECT_EQ(ui.Count(UIEvent::kRemoveAll), 0);
}

TEST_F(Idle, AnEditorClosedWhileAnActionRunsIsNotTouchedAgain) {
  OpenEditor();
  plug->SwitchLanguage(orvelui::kLangEnglish);
  plug->PostFactoryPreset({-23.0f, -2.0f, 1000.0f, 250.0f});
  host.onEvent = [this](const HostEvent& e) {
    if (e.kind == HostEvent::kPerform) plug->CloseWindow();  // a host that closes the editor
  };
  plug->OnIdle();
  host.onEvent = nullptr;
  EXPECT_EQ(plug->GetUI(), nullptr);
  ASSERT_FALSE(ui.events.empty());
  EXPECT_EQ(ui.events.back().kind, UIEvent::kDestroyed);
  EXPECT_EQ(ui.Count(UIEvent::kRemoveAll), 0);
  EXPECT_DOUBLE_EQ(Value(kParamTargetLufs), -23.0);  // the preset still completed

  // The handler is not stuck: the waiting relayout and the ticks run with the next editor.
  OpenEditor();
  plug->OnIdle();
  EXPECT_EQ(ui.Count(UIEvent::kRemoveAll), 1);
  clock.AdvanceMs(40);
  plug->OnIdle();
  EXPECT_EQ(Ticks(*plug), 1);
}

TEST_F(Idle, ANestedCallDuringAnActionReturnsAtOnce) {
  OpenEditor();
  plug->SwitchLanguage(orvelui::kLangEnglish);
  plug->PostFactoryPreset({-23.0f, -2.0f, 1000.0f, 250.0f});
  plug->OnIdle();  // applies both and sets the clock
  plug->SwitchLanguage(orvelui::kLangCzech);
  plug->PostFactoryPreset({-14.0f, -1.0f, 300.0f, 80.0f});
  ui.events.clear();

  std::vector<int> relayoutsSeenInside;
  host.onEvent = [&](const HostEvent& e) {
    if (e.kind != HostEvent::kPerform) return;
    clock.AdvanceMs(40);
    plug->OnIdle();  // as a modal loop's timer would
    relayoutsSeenInside.push_back(ui.Count(UIEvent::kRemoveAll));
  };
  plug->OnIdle();
  host.onEvent = nullptr;
  EXPECT_EQ(relayoutsSeenInside, std::vector<int>(6, 0));
  EXPECT_EQ(ui.Count(UIEvent::kRemoveAll), 1);
  EXPECT_EQ(Ticks(*plug), 3);  // only the outer call ticks, at most three times
}

}  // namespace
