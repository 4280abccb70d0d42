// The program's loop: tasks posted from any thread run on the loop's thread, through its guard;
// termination signals reach it instead of ending the process.
#include <glib-unix.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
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

using SignalAction = void (*)(int);

// The action the signal has in this process now.
SignalAction Disposition(int signal) {
  struct sigaction action {};
  sigaction(signal, nullptr, &action);
  return action.sa_handler;
}

// The default actions, as a program started from a terminal has them (a test run in the
// background may have been given SIGINT ignored).
void DefaultActions() {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, SIG_DFL);
}

gboolean QuitLoop(gpointer loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
  return G_SOURCE_CONTINUE;
}

TEST(ProgramLoop, EachTerminationSignalRunsTheHandlerOnTheLoopOnceItRunsAndNoneAfterItsEnd) {
  DefaultActions();
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    ProgramLoop loop;
    int calls = 0;
    std::thread::id thread;
    loop.OnTerminationSignals([&] {
      ++calls;
      thread = std::this_thread::get_id();
      loop.Quit(kExitScreenshotFailed);
    });
    // The signal comes before the loop runs, on another thread, as into a program starting up.
    std::thread([signal] { ::kill(::getpid(), signal); }).join();
    EXPECT_EQ(calls, 0) << signal;  // never from the signal handler
    EXPECT_EQ(loop.Run(), kExitScreenshotFailed) << signal;
    EXPECT_EQ(calls, 1) << signal;
    EXPECT_EQ(thread, std::this_thread::get_id()) << signal;

    // Once the loop has ended, a signal still ends nothing and reaches no handler: a source of
    // the test's own hears it in the same turn of the context as the loop's.
    GMainLoop* heard = g_main_loop_new(nullptr, FALSE);
    const guint sentinel = g_unix_signal_add(signal, &QuitLoop, heard);
    ::kill(::getpid(), signal);
    g_main_loop_run(heard);
    g_source_remove(sentinel);
    g_main_loop_unref(heard);
    EXPECT_EQ(calls, 1) << signal;
  }
  Drain();
}

TEST(ProgramLoop, ASignalTheProcessIgnoresStaysIgnoredAndTheOthersGetTheirDefaultsBackWithTheLoop) {
  DefaultActions();
  std::signal(SIGHUP, SIG_IGN);  // as nohup starts a program
  {
    ProgramLoop loop;
    loop.OnTerminationSignals([] {});
    EXPECT_EQ(Disposition(SIGHUP), SIG_IGN);
    EXPECT_NE(Disposition(SIGTERM), SIG_DFL);
    EXPECT_NE(Disposition(SIGINT), SIG_DFL);
  }
  EXPECT_EQ(Disposition(SIGTERM), SIG_DFL);
  EXPECT_EQ(Disposition(SIGINT), SIG_DFL);
  EXPECT_EQ(Disposition(SIGHUP), SIG_IGN);
  std::signal(SIGHUP, SIG_DFL);
}

}  // namespace
