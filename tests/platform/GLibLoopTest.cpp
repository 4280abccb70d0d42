// The standalone program's loop: timers and descriptor watches on a GLib main context, each
// running until destroyed, also when destroyed from inside its own callback.
#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "GLibLoop.h"
#include "GLibRun.h"
#include "Occurrences.h"

namespace {

class GLibLoopTest : public testing::Test {
 protected:
  GLibLoopTest() : context(g_main_context_new()), loop(context) { EXPECT_EQ(pipe(fds), 0); }
  ~GLibLoopTest() override {
    close(fds[0]);
    close(fds[1]);
    g_main_context_unref(context);
  }

  // A watch on the pipe that reads one byte per call, counts it in heard, then runs then.
  std::unique_ptr<iplug::IEventWatch> WatchPipe(const std::function<void()>& then = [] {}) {
    return loop.WatchReadable(fds[0], [this, then] {
      ++heard;
      char byte = 0;
      ASSERT_EQ(read(fds[0], &byte, 1), 1);
      then();
    });
  }

  bool RunUntil(const std::function<bool()>& done) { return orveltest::RunUntil(context, done); }
  // Runs whatever is ready now, without waiting.
  void RunPending() {
    while (g_main_context_iteration(context, FALSE)) {
    }
  }

  GMainContext* context;
  iplug::GLibLoop loop;
  int fds[2] = {-1, -1};
  int heard = 0;
};

TEST_F(GLibLoopTest, ATimerTicksUntilDestroyedAndMayStopItselfInItsTick) {
  int ticks = 0;
  auto timer = loop.StartTimer(1, [&] { ++ticks; });
  ASSERT_NE(timer, nullptr);
  ASSERT_TRUE(RunUntil([&] { return ticks >= 3; }));
  timer.reset();
  const int stopped = ticks;
  int other = 0;
  auto probe = loop.StartTimer(1, [&] { ++other; });  // keeps the loop turning meanwhile
  ASSERT_TRUE(RunUntil([&] { return other >= 3; }));
  EXPECT_EQ(ticks, stopped);

  // A one-shot: the callback with what it holds outlives its own timer's removal.
  int shots = 0;
  std::string seen;
  std::unique_ptr<iplug::ITimer> once;
  once = loop.StartTimer(1, [&, held = std::string(64, 'x')] {
    ++shots;
    once.reset();
    seen = held;
  });
  ASSERT_TRUE(RunUntil([&] { return shots == 1; }));
  ASSERT_TRUE(RunUntil([&] { return other >= 10; }));
  EXPECT_EQ(shots, 1);
  EXPECT_EQ(seen, std::string(64, 'x'));

  EXPECT_EQ(loop.StartTimer(0, [] {}), nullptr);
}

TEST_F(GLibLoopTest, AWatchHearsItsDescriptorWhenReadableUntilDestroyed) {
  auto watch = WatchPipe();
  ASSERT_NE(watch, nullptr);
  RunPending();
  EXPECT_EQ(heard, 0);  // nothing to read yet
  ASSERT_EQ(write(fds[1], "ab", 2), 2);
  ASSERT_TRUE(RunUntil([&] { return heard == 2; }));

  watch.reset();
  ASSERT_EQ(write(fds[1], "c", 1), 1);  // readable, but no longer watched
  RunPending();
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(loop.WatchReadable(-1, [] {}), nullptr);
}

TEST_F(GLibLoopTest, ThrowingCallbacksAreReportedAndTheLoopCarriesOn) {
  // A timer that fails on its first two ticks, then works; a watch that always fails.
  int ticks = 0;
  auto timer = loop.StartTimer(1, [&] {
    if (++ticks <= 2) throw std::runtime_error("tick failed");
  });
  auto watch = WatchPipe([] { throw 42; });  // not even a std::exception
  ASSERT_EQ(write(fds[1], "ab", 2), 2);

  testing::internal::CaptureStderr();
  const bool carriedOn = RunUntil([&] { return ticks >= 4 && heard == 2; });
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(carriedOn);
  // One report per run of failures, in whichever order the loop ran them.
  EXPECT_EQ(orveltest::Occurrences(errors, "GLib timer callback failed: tick failed (carrying on)\n"), 1) << errors;
  EXPECT_EQ(orveltest::Occurrences(errors, "GLib watch callback failed: an exception of unknown type (carrying on)\n"),
            1)
      << errors;
  EXPECT_EQ(orveltest::Occurrences(errors, "\n"), 2) << errors;
}

}  // namespace
