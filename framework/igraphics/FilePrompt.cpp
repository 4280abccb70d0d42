// The context's file prompt on the platform's dialog (FileDialog.h), and the default
// extension rule that every platform's Save answer follows.
#include <filesystem>
#include <iostream>
#include <utility>

#include "FileDialog.h"
#include "IGraphics.h"

namespace iplug {

std::string WithDefaultExtension(std::string_view path, std::string_view ext) {
  std::string result(path);
  if (ext.empty()) return result;
  const std::string dotted = "." + std::string(ext);
  constexpr char kSeparators[] = {'/', static_cast<char>(std::filesystem::path::preferred_separator), '\0'};
  const std::size_t separator = path.find_last_of(kSeparators);
  const std::string_view fileName = separator == std::string_view::npos ? path : path.substr(separator + 1);
  if (fileName.find(dotted) == std::string_view::npos) result += dotted;
  return result;
}

namespace igraphics {

void IGraphics::SetEventLoop(ITimerFactory& timers, IEventSource& events, std::uintptr_t window) {
  mFileDialog.reset();
  mFileDialog = MakeFileDialog(timers, events, window);
}

bool IGraphics::PromptForFile(const std::string& fileName, const std::string& startFolder, EFileAction action,
                              std::string_view ext, FileCompletion completion) {
  if (!mFileDialog) {
    std::cerr << "File dialog: the editor has no loop to follow a dialog.\n";
    return false;
  }
  return mFileDialog->Open(fileName, startFolder, action, ext, std::move(completion));
}

bool IGraphics::IsFileDialogOpen() const { return mFileDialog && mFileDialog->IsOpen(); }

}  // namespace igraphics
}  // namespace iplug
