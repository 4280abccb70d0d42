#pragma once
// The user-interface context's file prompt on Linux: a modal dialog shown by zenity, or by
// kdialog when zenity cannot be started, run through an IProgramRunner while the caller
// waits. User-interface thread. Paths are UTF-8; extensions are given without their point.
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

class FileDialog {
 public:
  explicit FileDialog(IProgramRunner& runner) : mRunner(runner) {}

  // Shows the dialog in startFolder (when not empty), filtering on *.ext (when ext is not
  // empty). fileName: in, a suggested name or empty; out, the chosen full path, or empty
  // when the user cancelled or no dialog could be shown (the reason goes to standard error).
  // Open returns the chosen file. Save returns the chosen name with the default extension
  // (WithDefaultExtension); when something of that final name exists the user is asked
  // first, and "no" shows the file dialog again at that name.
  void PromptForFile(std::string& fileName, const std::string& startFolder, EFileAction action, std::string_view ext);

 private:
  enum EProgram { kZenity = 0, kKdialog = 1, kNumPrograms };

  // Runs the selection dialog; true with the chosen path, false when there is none.
  bool AskForPath(const std::string& start, EFileAction action, std::string_view ext, std::string& chosen);
  // Asks whether path may be replaced; true only for an explicit yes.
  bool ConfirmReplace(const std::string& path);
  // Runs the arguments that makeArgs gives for the first program that starts (from mProgram
  // on) and remembers that program.
  template <typename MakeArgs>
  ProgramResult RunDialogProgram(const MakeArgs& makeArgs);

  IProgramRunner& mRunner;
  int mProgram = kZenity;
};

}  // namespace igraphics
}  // namespace iplug
