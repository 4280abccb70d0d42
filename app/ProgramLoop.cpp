#include "ProgramLoop.h"

#include <glib.h>


ProgramLoop::~ProgramLoop() {
  if (mLoop) g_main_loop_unref(mLoop);
}

int ProgramLoop::Run() {
  if (!mLoop) mLoop = g_main_loop_new(nullptr, FALSE);
  if (!mEnded) g_main_loop_run(mLoop);
  return mExitCode;
}

void ProgramLoop::Quit(int exitCode) {
  if (mEnded) return;
  mEnded = true;
  mExitCode = exitCode;
  if (mLoop) g_main_loop_quit(mLoop);
}

namespace {

struct PostedTask {
  ProgramLoop* loop;
  std::function<void()> task;
};

gboolean RunPostedTask(gpointer data) {
  auto* posted = static_cast<PostedTask*>(data);
  if (!posted->loop->Ended()) posted->loop->Guard(posted->task);
  return G_SOURCE_REMOVE;
}

void FreePostedTask(gpointer data) { delete static_cast<PostedTask*>(data); }

}  // namespace

void ProgramLoop::Post(std::function<void()> task) {
  g_idle_add_full(G_PRIORITY_DEFAULT, &RunPostedTask, new PostedTask{this, std::move(task)}, &FreePostedTask);
}
