#pragma once
// The user-interface context's file prompt: the platform's dialog for choosing a file to
// open or a name to save under, shown without waiting for it (the loop goes on drawing and
// answering meanwhile); a completion reports the answer. One dialog at a time. On Linux
// zenity or kdialog run as programs (FileDialogLinux.h), on Windows the common item dialog
// (FileDialogWin.h). User-interface thread. Paths are UTF-8; extensions are given without
// their point.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace iplug {

class IEventSource;
class ITimerFactory;

enum class EFileAction { Open, Save };

// path with "." + ext appended unless its file name (the part after the last path separator
// of the platform) already contains "." + ext anywhere (case-sensitive). An empty ext leaves
// path as it is.
std::string WithDefaultExtension(std::string_view path, std::string_view ext);

namespace igraphics {

// The answer of a file prompt: the chosen full path, or empty when the user cancelled or
// the dialog failed.
using FileCompletion = std::function<void(const std::string& fileName)>;

class IFileDialog {
 public:
  // Ends an open dialog; its completion never runs.
  virtual ~IFileDialog() = default;
  // Shows the dialog in startFolder (when not empty) at the suggested fileName (when not
  // empty), filtering on *.ext (when ext is not empty), and returns at once. completion
  // runs once, later, from the loop: Open gives the chosen file; Save gives the chosen name
  // with the default extension (WithDefaultExtension), and when something of that final
  // name exists the user is asked first, where "no" shows the file dialog again at that
  // name. False, and the completion never runs, while a dialog is open or when no dialog
  // can be shown (the reason goes to standard error).
  virtual bool Open(const std::string& fileName, const std::string& startFolder, EFileAction action,
                    std::string_view ext, FileCompletion completion) = 0;
  virtual bool IsOpen() const = 0;
};

// The platform's dialog, following its work through the loop's timers (and watches). Both
// must outlive the dialog. window is the editor's native window (0 for none): on Windows
// its top-level window owns the dialog; Linux's dialog programs take no owner.
std::unique_ptr<IFileDialog> MakeFileDialog(ITimerFactory& timers, IEventSource& events, std::uintptr_t window);

}  // namespace igraphics
}  // namespace iplug
