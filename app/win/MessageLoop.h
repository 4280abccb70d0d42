#pragma once
// The program's Win32 message loop and the exit code it ends with, and the guard that every
// window and dialog procedure of the program runs its body through: nothing thrown reaches
// Windows; an exception is reported on the standard error stream and ends the loop with
// kExitFailure.
//
// The loop gives the main window its accelerators and dialog keys, and any other modeless
// dialog its dialog keys. Tasks posted from another thread (the end of an audio stream,
// reported on RtAudio's thread) wait in a queue of the loop's own and run on its thread
// through a message-only window, also while a modal dialog or message box runs its own loop.
// User-interface thread, except Post.
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

#include "ProgramExit.h"
#include "Win32Api.h"

class MessageLoop {
 public:
  // Throws when the window for posted tasks cannot be made.
  MessageLoop();
  ~MessageLoop();
  MessageLoop(const MessageLoop&) = delete;
  MessageLoop& operator=(const MessageLoop&) = delete;

  // The window whose accelerators (table accelerators) and dialog keys come first; null for none.
  void SetMainWindow(HWND window, HACCEL accelerators) {
    mMainWindow = window;
    mAccelerators = accelerators;
  }
  // Runs until Quit (at once when it was called before); returns the exit code.
  int Run();
  // Ends the loop with the exit code; the first call decides it.
  void Quit(int exitCode);
  bool Ended() const { return mEnded; }
  // Queues the task to run through the guard on the loop's thread. Any thread. A task still
  // queued when the loop ends does not run.
  void Post(std::function<void()> task);

  template <class Body>
  void Guard(Body&& body) noexcept {
    RunOrQuit(std::forward<Body>(body), [this](int exitCode) { Quit(exitCode); });
  }

 private:
  static LRESULT CALLBACK TaskWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // True when the main window or a modeless dialog took the message.
  bool TakenByDialog(MSG& message) const;
  void RunPostedTasks();

  HWND mTaskWindow = nullptr;
  HWND mMainWindow = nullptr;
  HACCEL mAccelerators = nullptr;
  bool mEnded = false;
  int mExitCode = 0;
  std::mutex mTasksLock;
  std::deque<std::function<void()>> mTasks;
};
