#pragma once
// The user-interface context's file prompt on Linux: a dialog shown by zenity, or by kdialog
// when zenity cannot be started, run through an IProgramRunner without waiting for it (the
// loop goes on drawing and answering meanwhile); a completion reports the answer. One
// dialog at a time. User-interface thread. Paths are UTF-8; extensions are given without
// their point.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ProgramRunner.h"

namespace iplug {

enum class EFileAction { Open, Save };

// path with "." + ext appended unless its file name (the part after the last '/') already
// contains "." + ext anywhere (case-sensitive). An empty ext leaves path as it is.
std::string WithDefaultExtension(std::string_view path, std::string_view ext);

namespace igraphics {

// The answer of a file prompt: the chosen full path, or empty when the user cancelled or
// the dialog failed.
using FileCompletion = std::function<void(const std::string& fileName)>;

class FileDialog {
 public:
  explicit FileDialog(IProgramRunner& runner) : mRunner(runner) {}
  // Ends an open dialog's program; its completion never runs.
  ~FileDialog();
  FileDialog(const FileDialog&) = delete;
  FileDialog& operator=(const FileDialog&) = delete;

  // Shows the dialog in startFolder (when not empty) at the suggested fileName (when not
  // empty), filtering on *.ext (when ext is not empty), and returns at once. completion
  // runs once, later, from the loop: Open gives the chosen file; Save gives the chosen name
  // with the default extension (WithDefaultExtension), and when something of that final
  // name exists the user is asked first, where "no" shows the file dialog again at that
  // name. False, and the completion never runs, while a dialog is open or when no dialog
  // program can be started (the reason goes to standard error).
  bool Open(const std::string& fileName, const std::string& startFolder, EFileAction action, std::string_view ext,
            FileCompletion completion);
  bool IsOpen() const { return static_cast<bool>(mCompletion); }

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
                          void (FileDialog::*onEnded)(const ProgramResult&));
  // Closes the dialog and hands name to the completion.
  void Finish(std::string name);

  IProgramRunner& mRunner;
  int mProgram = kZenity;
  EFileAction mAction = EFileAction::Open;
  std::string mExt;
  std::string mReplacing;  // Save: the existing file the question is about
  FileCompletion mCompletion;  // set while the dialog is open
  std::unique_ptr<IRunningProgram> mRunning;
};

}  // namespace igraphics
}  // namespace iplug
