// Timers and file-descriptor watches on the host's run loop, as the editor window uses them
// inside a VST3 host.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "HostApplication.h"
#include "RunLoopEvents.h"
#include "RunLoopTimers.h"

namespace vst3test {
namespace {

TEST(RunLoopEvents, AWatchHearsItsDescriptorUntilDestroyedAndReleasesTheHandler) {
  RunLoopHost host;
  {
    iplug::RunLoopEvents events(&host);
    int heard7 = 0, heard9 = 0;
    auto watch7 = events.WatchReadable(7, [&] { ++heard7; });
    auto watch9 = events.WatchReadable(9, [&] { ++heard9; });
    ASSERT_NE(watch7, nullptr);
    ASSERT_NE(watch9, nullptr);
    ASSERT_EQ(host.eventHandlers.size(), 2u);
    host.FireEvents(7);
    host.FireEvents(7);
    host.FireEvents(9);
    EXPECT_EQ(heard7, 2);
    EXPECT_EQ(heard9, 1);

    // A host that keeps the handler past unregistering never reaches the callback again.
    Steinberg::Linux::IEventHandler* kept = host.eventHandlers[0].handler;
    kept->addRef();
    watch7.reset();
    EXPECT_EQ(host.eventHandlers.size(), 1u);
    kept->onFDIsSet(7);
    EXPECT_EQ(heard7, 2);
    kept->release();

    EXPECT_EQ(events.WatchReadable(-1, [] {}), nullptr);
  }
  EXPECT_TRUE(host.eventHandlers.empty());
  EXPECT_EQ(host.References(), 0);
}

TEST(RunLoopTimers, ATimerMayStopItselfInsideItsOwnTick) {
  RunLoopHost host;
  iplug::RunLoopTimers timers(&host);
  int ticks = 0;
  std::string seen;
  std::unique_ptr<iplug::ITimer> timer;
  // A one-shot timer: the handler and the callback with what it holds must outlive the call.
  timer = timers.StartTimer(500, [&, held = std::string(64, 'x')] {
    ++ticks;
    timer.reset();
    seen = held;
  });
  ASSERT_NE(timer, nullptr);
  host.FireTimers();
  host.FireTimers();
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(seen, std::string(64, 'x'));
  EXPECT_TRUE(host.timers.empty());
}

TEST(RunLoopHandlers, AThrowingCallbackIsReportedAndStaysRegistered) {
  RunLoopHost host;
  iplug::RunLoopTimers timers(&host);
  iplug::RunLoopEvents events(&host);
  int ticks = 0, heard = 0;
  auto timer = timers.StartTimer(20, [&] {
    if (++ticks == 1) throw std::runtime_error("tick failed");
  });
  auto watch = events.WatchReadable(5, [&] {
    ++heard;
    throw "not a std::exception";
  });
  testing::internal::CaptureStderr();
  for (int i = 0; i < 3; ++i) {
    host.FireTimers();  // the host's loop would end the process if anything escaped
    host.FireEvents(5);
  }
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(heard, 3);
  EXPECT_EQ(errors,
            "VST3 run-loop timer callback failed: tick failed (carrying on)\n"
            "VST3 run-loop event callback failed: an exception of unknown type (carrying on)\n");
  EXPECT_EQ(host.timers.size(), 1u);
  EXPECT_EQ(host.eventHandlers.size(), 1u);
}

}  // namespace
}  // namespace vst3test
