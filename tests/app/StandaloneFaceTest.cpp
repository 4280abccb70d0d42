/*
 * Tests IPlugAPP, the standalone wrapper around an AppTestPlugin, in three areas: preparing for
 * processing, processing blocks before any reset, and opening the editor in a window whose idle
 * timer runs on a FakeTimerFactory. Each test moves the plugin into the app and keeps a raw
 * pointer to it, so it can inspect what the plugin recorded.
 */
#include <gtest/gtest.h>

#include "AppTestPlugin.h"
#include "FakeTimerFactory.h"
#include "IPlugAPP.h"
#include "RecordingGraphics.h"

namespace {

using orveltest::AppEvent;

TEST(StandaloneFace, PreparingSetsBlockSizeAndRateThenResetsAndReportsFailures) {
  auto plugin = std::make_unique<orveltest::AppTestPlugin>();
  // Ownership moves into app on the next line, so plug stays valid only as long as app lives.
  orveltest::AppTestPlugin* plug = plugin.get();
  iplug::IPlugAPP app(std::move(plugin));
  EXPECT_EQ(app.NInputChannels(), 2);
  EXPECT_EQ(app.NOutputChannels(), 2);

  // 96000 Hz at 64 frames leads to exactly one reset, which carries those two values.
  EXPECT_TRUE(app.PrepareProcessing(96000.0, 64));
  EXPECT_EQ(plug->resets, 1);
  EXPECT_EQ(plug->resetBlockSize, 64);
  EXPECT_EQ(plug->resetSampleRate, 96000.0);
  EXPECT_FALSE(app.PrepareProcessing(0.0, 64));  // refused: the reset keeps the rate it had
  EXPECT_EQ(plug->resetSampleRate, 96000.0);
  EXPECT_TRUE(plug->IsReset());
  // With failReset set, the plugin's reset fails, PrepareProcessing returns false and the plugin
  // is left not reset.
  plug->failReset = true;
  EXPECT_FALSE(app.PrepareProcessing(48000.0, 64));
  EXPECT_FALSE(plug->IsReset());
}

TEST(StandaloneFace, BeforeAResetBlocksAreSilentAndTheMidiIsDrainedAllTheSame) {
  auto plugin = std::make_unique<orveltest::AppTestPlugin>();
  orveltest::AppTestPlugin* plug = plugin.get();
  iplug::IPlugAPP app(std::move(plugin));
  // A note-on (status 0x90) for key 60 at velocity 1, at offset 0.
  ASSERT_TRUE(app.PushMidiMsg({0, 0x90, 60, 1}));
  std::vector<double> left(64, 7.0), right(64, 7.0);
  double* outputs[] = {left.data(), right.data()};
  // The inputs are null and the outputs start at 7.0, so zeros show that the block was silenced
  // and not merely left alone.
  app.ProcessFromHost(nullptr, outputs, 64);
  EXPECT_EQ(plug->events, (std::vector<AppEvent>{{AppEvent::kMidi, 0x90, 60, 1}}));
  EXPECT_EQ(left, std::vector<double>(64, 0.0));
  EXPECT_EQ(right, std::vector<double>(64, 0.0));
  // A second block finds the queue already drained.
  app.ProcessFromHost(nullptr, outputs, 64);
  EXPECT_EQ(plug->events.size(), 1u);  // each message once
}

TEST(StandaloneFace, TheEditorInTheProgramsWindowRunsTheIdleTimerOnItsLoopUntilItCloses) {
  auto plugin = std::make_unique<orveltest::AppTestPlugin>();
  orveltest::AppTestPlugin* plug = plugin.get();
  iplug::IPlugAPP app(std::move(plugin));
  orveltest::UILog log;
  orveltest::FakeTimerFactory loop;
  iplug::EditorWindowHost host;
  host.timers = &loop;
  EXPECT_EQ(app.OpenWindow(host), nullptr);  // no editor installed: nothing opens, nothing runs
  EXPECT_FALSE(loop.Running());

  // Installs a graphics factory that records UI events into log.
  plug->mMakeGraphicsFunc = orveltest::MakeRecordingGraphicsFunc(log, *plug);
  ASSERT_NE(app.OpenWindow(host), nullptr);
  EXPECT_EQ(plug->GetUI(), app.GetPlugin().GetUI());
  ASSERT_TRUE(loop.Running());
  EXPECT_EQ(loop.PeriodMs(), iplug::kIdleTimerMs);
  plug->notifications.clear();
  // One tick of the fake loop sends exactly one kIdle notification.
  loop.Fire();
  EXPECT_EQ(plug->notifications, (std::vector<orveltest::Notification>{{orveltest::Notification::kIdle}}));

  app.CloseWindow();
  // Closing destroys the UI, stops the timer and logs kDestroyed as the last UI event.
  EXPECT_EQ(plug->GetUI(), nullptr);
  EXPECT_FALSE(loop.Running());
  EXPECT_EQ(log.events.back().kind, orveltest::UIEvent::kDestroyed);
  app.CloseWindow();  // closed already: nothing
}

}  // namespace
