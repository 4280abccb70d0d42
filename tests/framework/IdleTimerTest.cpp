/*
 * Drives the plugin's idle timer through a fake timer factory whose Fire stands in for one tick,
 * and counts the idle notifications TestPlugin records. The tests cover the tick period, stopping,
 * restarting, destroying the plugin and exceptions thrown by the idle handler.
 */
#include <gtest/gtest.h>

#include <memory>

#include "FakeTimerFactory.h"
#include "IPluginBase.h"
#include "TestPlugin.h"

namespace {

using orveltest::Notification;
using orveltest::TestPlugin;

// Only kIdle entries count; the comparison adds 0 or 1.
int IdleCalls(const TestPlugin& plug) {
  int calls = 0;
  for (const Notification& n : plug.notifications) calls += n.kind == Notification::kIdle;
  return calls;
}

TEST(IdleTimer, RunsTheIdleHandlerEvery20MillisecondsUntilStopped) {
  orveltest::FakeTimerFactory loop;
  TestPlugin plug;
  plug.StartIdleTimer(loop);
  EXPECT_EQ(loop.PeriodMs(), iplug::kIdleTimerMs);
  EXPECT_EQ(loop.PeriodMs(), 20);
  ASSERT_TRUE(loop.Running());
  loop.Fire();
  loop.Fire();
  EXPECT_EQ(IdleCalls(plug), 2);

  plug.StopIdleTimer();
  EXPECT_FALSE(loop.Running());
  loop.Fire();
  EXPECT_EQ(IdleCalls(plug), 2);
}

TEST(IdleTimer, RestartingKeepsOneTimerAndDestructionStopsIt) {
  orveltest::FakeTimerFactory loop;
  auto plug = std::make_unique<TestPlugin>();
  plug->StartIdleTimer(loop);
  // Starting twice replaces the first timer: the factory saw two starts, yet one tick gives one
  // idle call.
  plug->StartIdleTimer(loop);
  EXPECT_EQ(loop.Started(), 2);
  loop.Fire();
  EXPECT_EQ(IdleCalls(*plug), 1);
  plug.reset();
  EXPECT_FALSE(loop.Running());
}

TEST(IdleTimer, AnExceptionFromTheIdleHandlerStaysInsideTheTickAndIsReportedOncePerRun) {
  orveltest::FakeTimerFactory loop;
  TestPlugin plug;
  plug.StartIdleTimer(loop);
  // Sets whether the idle handler throws, then captures stderr around exactly one tick.
  const auto fireCapturingErrors = [&](bool fail) {
    plug.throwInIdle = fail;
    testing::internal::CaptureStderr();
    loop.Fire();  // would end the program if it escaped: OnTimer is noexcept
    return testing::internal::GetCapturedStderr();
  };
  EXPECT_EQ(fireCapturingErrors(true), "idle timer failed: idle failed (carrying on)\n");
  // The same failure again stays silent; a clean tick between failures makes the next one reported
  // again.
  EXPECT_EQ(fireCapturingErrors(true), "");  // the same failure again: reported once
  EXPECT_EQ(fireCapturingErrors(false), "");
  EXPECT_EQ(fireCapturingErrors(true), "idle timer failed: idle failed (carrying on)\n");
  EXPECT_EQ(IdleCalls(plug), 4);
}

}  // namespace
