// The program's loop: tasks posted from any thread run on the loop's thread, through its guard.
#include <gtest/gtest.h>
#include <glib.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "ProgramExit.h"
#include "ProgramLoop.h"

namespace {

// Runs what is still queued on GLib's default context, so that nothing posted to a loop of
// one test reaches the next.
void Drain() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

TEST(ProgramLoop, TasksPostedFromAnotherThreadRunInOrderOnTheLoopsThread) {
  ProgramLoop loop;
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  std::thread poster([&] {
    loop.Post([&] {
      order.push_back(1);
      threads.push_back(std::this_thread::get_id());
    });
    loop.Post([&] {
      order.push_back(2);
      threads.push_back(std::this_thread::get_id());
      loop.Quit(7);
    });
  });
  poster.join();
  EXPECT_TRUE(order.empty());  // never at once
  EXPECT_EQ(loop.Run(), 7);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(threads, std::vector<std::thread::id>(2, std::this_thread::get_id()));
  Drain();
}

TEST(ProgramLoop, ATaskThatThrowsEndsTheLoopWithOneAndNoTaskRunsAfterTheEnd) {
  ProgramLoop loop;
  bool ranAfterTheEnd = false;
  loop.Post([] { throw std::runtime_error("posted task failed"); });
  loop.Post([&] { ranAfterTheEnd = true; });
  EXPECT_EQ(loop.Run(), kExitFailure);
  Drain();
  EXPECT_FALSE(ranAfterTheEnd);
}

}  // namespace
