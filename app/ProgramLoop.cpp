/*
 * Wraps a GLib main loop on the default context, made on first Run, and routes idle tasks and Unix
 * signal sources through the loop's guard. Quit keeps the first exit code, and tasks or signals
 * dispatched after it are dropped without running.
 */
#include "ProgramLoop.h"

#include <glib-unix.h>
#include <glib.h>

#include <csignal>

ProgramLoop::~ProgramLoop() {
  // The last source of a signal gone, GLib gives the signal its default action back.
  for (const guint source : mSignalSources) g_source_remove(source);
  if (mLoop) g_main_loop_unref(mLoop);
}

int ProgramLoop::Run() {
  // Made even when Quit came first, so Run then returns the stored code at once.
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
  // A task queued before Quit but dispatched after it is dropped; FreePostedTask frees it either
  // way.
  if (!posted->loop->Ended()) posted->loop->Guard(posted->task);
  return G_SOURCE_REMOVE;
}

void FreePostedTask(gpointer data) { delete static_cast<PostedTask*>(data); }

}  // namespace

void ProgramLoop::Post(std::function<void()> task) {
  g_idle_add_full(G_PRIORITY_DEFAULT, &RunPostedTask, new PostedTask{this, std::move(task)}, &FreePostedTask);
}

namespace {

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

bool Ignored(int signal) {
  struct sigaction action {};
  // A signal whose action cannot be read counts as not ignored and gets a source.
  return sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
}

}  // namespace

void ProgramLoop::OnTerminationSignals(std::function<void()> onSignal) {
  mOnSignal = std::move(onSignal);
  for (const int signal : kTerminationSignals)
    if (!Ignored(signal)) mSignalSources.push_back(g_unix_signal_add(signal, &ProgramLoop::OnSignal, this));
}

int ProgramLoop::OnSignal(void* self) {
  auto* loop = static_cast<ProgramLoop*>(self);
  if (!loop->Ended()) loop->Guard(loop->mOnSignal);
  return G_SOURCE_CONTINUE;  // a second signal is caught as well
}
