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

namespace {

class GLibLoopTest : public testing::Test {
 protected:
  GLibLoopTest() : context(g_main_context_new()), loop(context) {}
  ~GLibLoopTest() override { g_main_context_unref(context); }

  bool RunUntil(const std::function<bool()>& done) { return orveltest::RunUntil(context, done); }
  // Runs whatever is ready now, without waiting.
  void RunPending() {
    while (g_main_context_iteration(context, FALSE)) {
    }
  }

  GMainContext* context;
  iplug::GLibLoop loop;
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
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int heard = 0;
  auto watch = loop.WatchReadable(fds[0], [&] {
    ++heard;
    char byte = 0;
    ASSERT_EQ(read(fds[0], &byte, 1), 1);
  });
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
  close(fds[0]);
  close(fds[1]);
}

TEST_F(GLibLoopTest, ThrowingCallbacksAreReportedAndTheLoopCarriesOn) {
  // A timer that fails on its first two ticks, then works; a watch that always fails.
  int ticks = 0;
  auto timer = loop.StartTimer(1, [&] {
    if (++ticks <= 2) throw std::runtime_error("tick failed");
  });
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int heard = 0;
  auto watch = loop.WatchReadable(fds[0], [&] {
    ++heard;
    char byte = 0;
    ASSERT_EQ(read(fds[0], &byte, 1), 1);
    throw 42;  // not even a std::exception
  });
  ASSERT_EQ(write(fds[1], "ab", 2), 2);

  testing::internal::CaptureStderr();
  const bool carriedOn = RunUntil([&] { return ticks >= 4 && heard == 2; });
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(carriedOn);
  // One report per run of failures, in whichever order the loop ran them.
  const auto count = [&](const std::string& line) {
    int n = 0;
    for (std::size_t at = errors.find(line); at != std::string::npos; at = errors.find(line, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("GLib timer callback failed: tick failed (carrying on)\n"), 1) << errors;
  EXPECT_EQ(count("GLib watch callback failed: an exception of unknown type (carrying on)\n"), 1) << errors;
  EXPECT_EQ(count("\n"), 2) << errors;
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
