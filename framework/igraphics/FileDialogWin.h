#pragma once
// The file prompt on Windows: the common item dialog (IFileOpenDialog, IFileSaveDialog). Its
// Show runs a modal loop until the user answers, so it runs on a thread of its own: the
// editor's thread, and so the host's, never wait for it, and the editor goes on drawing. A
// timer of the loop looks for the answer every kPollMs and hands it to the completion there.
// Save appends the default extension (WithDefaultExtension) and, when a file of that final
// name exists, asks in a message box titled kReplaceTitle; "no" shows the dialog again at
// that name. The dialog and the question are owned by the editor window's top-level window,
// which they disable while they are shown (modal to it); without an editor window they have no
// owner. Destroying the prompt while a dialog is shown closes it (its windows are told to
// close, a question is answered "no") and waits for its thread, answering meanwhile the
// messages that thread sends to this one (its owner's enabling); the completion never runs.
// User-interface thread.
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "FileDialog.h"
#include "ITimer.h"
#include "Win32Api.h"

namespace iplug::igraphics {

class FileDialogWin final : public IFileDialog {
 public:
  static constexpr int kPollMs = 20;
  static constexpr const wchar_t* kReplaceTitle = L"Confirm Save As";

  // The timers must outlive the dialog. window: the editor's (any window of the owner's),
  // null for none; its root ancestor when a dialog opens owns the dialog.
  explicit FileDialogWin(ITimerFactory& timers, HWND window = nullptr) : mTimers(timers), mWindow(window) {}
  ~FileDialogWin() override;
  FileDialogWin(const FileDialogWin&) = delete;
  FileDialogWin& operator=(const FileDialogWin&) = delete;

  // See IFileDialog; false also when the loop refuses the timer or no thread can start.
  bool Open(const std::string& fileName, const std::string& startFolder, EFileAction action, std::string_view ext,
            FileCompletion completion) override;
  bool IsOpen() const override { return static_cast<bool>(mCompletion); }

 private:
  struct Session;

  // The timer's look for the answer.
  void Poll();
  // Closes the dialog's windows until its thread has ended.
  void EndThread();

  ITimerFactory& mTimers;
  HWND mWindow;
  FileCompletion mCompletion;  // set while the dialog is open
  std::shared_ptr<Session> mSession;
  std::thread mThread;
  std::unique_ptr<ITimer> mTimer;
};

}  // namespace iplug::igraphics
