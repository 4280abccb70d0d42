#pragma once
// The file prompt on Linux: a dialog shown by zenity, or by kdialog when zenity cannot be
// started, run through an IProgramRunner without waiting for it; the runner's loop follows
// the program and the completion reports the answer. User-interface thread.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FileDialog.h"
#include "ProgramRunner.h"

namespace iplug::igraphics {

class FileDialogLinux final : public IFileDialog {
 public:
  explicit FileDialogLinux(IProgramRunner& runner) : mRunner(runner) {}
  // A dialog with a runner of its own.
  explicit FileDialogLinux(std::unique_ptr<IProgramRunner> runner)
      : mOwnedRunner(std::move(runner)), mRunner(*mOwnedRunner) {}
  // Ends an open dialog's program; its completion never runs.
  ~FileDialogLinux() override;
  FileDialogLinux(const FileDialogLinux&) = delete;
  FileDialogLinux& operator=(const FileDialogLinux&) = delete;

  // See IFileDialog; false also when no dialog program can be started.
  bool Open(const std::string& fileName, const std::string& startFolder, EFileAction action, std::string_view ext,
            FileCompletion completion) override;
  bool IsOpen() const override { return static_cast<bool>(mCompletion); }

 private:
  enum EProgram { kZenity = 0, kKdialog = 1, kNumPrograms };

  // Starts the selection dialog at start; false when no program could be started.
  bool AskForPath(const std::string& start);
  // Starts the question whether mReplacing may be replaced; false when it could not start.
  bool ConfirmReplace();
  void OnPathChosen(const ProgramResult& result);
  void OnReplaceAnswered(const ProgramResult& result);
  // The chosen path of a selection dialog's result; empty for none (a reason for failures
  // goes to standard error).
  std::string ChosenPath(const ProgramResult& result) const;
  // Starts the arguments that makeArgs gives for the first program that starts (from
  // mProgram on), remembers that program and keeps it running until onEnded.
  bool StartDialogProgram(const std::function<std::vector<std::string>(EProgram)>& makeArgs,
                          void (FileDialogLinux::*onEnded)(const ProgramResult&));
  // Closes the dialog and hands name to the completion.
  void Finish(std::string name);

  std::unique_ptr<IProgramRunner> mOwnedRunner;  // first: it ends after the program
  IProgramRunner& mRunner;
  int mProgram = kZenity;
  EFileAction mAction = EFileAction::Open;
  std::string mExt;
  std::string mReplacing;  // Save: the existing file the question is about
  FileCompletion mCompletion;  // set while the dialog is open
  std::unique_ptr<IRunningProgram> mRunning;
};

}  // namespace iplug::igraphics
