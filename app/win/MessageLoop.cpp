/*
 * The constructor ties a message-only window to this loop through GWLP_USERDATA; Post queues a
 * task under the mutex and posts kRunTasks to that window, whose procedure empties the queue
 * through Guard. Run pumps messages until WM_QUIT, offering each to accelerators and dialogs
 * first.
 */
#include "MessageLoop.h"

#include <stdexcept>
#include <utility>

#include "DialogBoxes.h"
#include "Win32Window.h"

namespace {

constexpr wchar_t kTaskWindowClass[] = L"OrvelProgramTasks";
constexpr UINT kRunTasks = WM_APP;
constexpr DWORD kRetryAfterErrorMs = 10;

bool IsChildWindow(HWND window) { return (::GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) != 0; }

}  // namespace

MessageLoop::MessageLoop() {
  if (!iplug::RegisterWindowClass(kTaskWindowClass, &TaskWindowProc, 0))
    throw std::runtime_error("the loop's window class cannot be registered");
  mTaskWindow = ::CreateWindowExW(0, kTaskWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  iplug::ThisModule(), nullptr);
  if (!mTaskWindow) throw std::runtime_error("the loop's window cannot be made");
  ::SetWindowLongPtrW(mTaskWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

// Clears the back pointer before destroying the window, so a kRunTasks still queued finds no loop.
MessageLoop::~MessageLoop() {
  ::SetWindowLongPtrW(mTaskWindow, GWLP_USERDATA, 0);
  iplug::DestroyClassWindow(mTaskWindow, kTaskWindowClass);
}

int MessageLoop::Run() {
  MSG message;
  for (;;) {
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) break;
    // GetMessageW returns -1 on error; the short sleep keeps a repeating error from spinning the
    // processor.
    if (got == -1) {
      ::Sleep(kRetryAfterErrorMs);
      continue;
    }
    if (!message.hwnd) {  // a thread message
      ::DispatchMessageW(&message);
      continue;
    }
    if (TakenByDialog(message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return mExitCode;
}

bool MessageLoop::TakenByDialog(MSG& message) const {
  if (mMainWindow) {
    if (mAccelerators && ::TranslateAcceleratorW(mMainWindow, mAccelerators, &message)) return true;
    if (::IsDialogMessageW(mMainWindow, &message)) return true;
  }
  // The dialog the message's window belongs to: the outermost of nested dialogs, up to the
  // first top-level one.
  HWND dialog = nullptr;
  for (HWND window = message.hwnd; window; window = ::GetAncestor(window, GA_PARENT)) {
    if (!IsDialogBox(window)) continue;
    dialog = window;
    if (!IsChildWindow(window)) break;
  }
  return dialog && ::IsDialogMessageW(dialog, &message);
}

void MessageLoop::Quit(int exitCode) {
  if (mEnded) return;
  mEnded = true;
  // Run returns this stored code rather than WM_QUIT's, so it holds even when Quit comes before
  // Run.
  mExitCode = exitCode;
  ::PostQuitMessage(exitCode);
}

void MessageLoop::Post(std::function<void()> task) {
  {
    const std::lock_guard lock(mTasksLock);
    mTasks.push_back(std::move(task));
  }
  ::PostMessageW(mTaskWindow, kRunTasks, 0, 0);
}

void MessageLoop::RunPostedTasks() {
  std::deque<std::function<void()>> tasks;
  {
    const std::lock_guard lock(mTasksLock);
    // Swapping under the lock lets the tasks run without it, so a task may Post again; that task
    // waits for the next kRunTasks.
    tasks.swap(mTasks);
  }
  for (std::function<void()>& task : tasks)
    if (!mEnded) Guard(task);
}

LRESULT CALLBACK MessageLoop::TaskWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kRunTasks) {
    if (auto* loop = reinterpret_cast<MessageLoop*>(::GetWindowLongPtrW(window, GWLP_USERDATA)))
      loop->RunPostedTasks();
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}
