#include "FileDialogLinux.h"

#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <utility>

namespace iplug {
namespace {

constexpr const char* kProgramNames[] = {"zenity", "kdialog"};
constexpr std::size_t kMaxPathBytes = 4096;

// Where the dialog starts: the suggested name inside the folder, or the folder itself.
std::string StartPath(const std::string& folder, const std::string& suggestion) {
  if (!suggestion.empty() && (suggestion.front() == '/' || folder.empty())) return suggestion;
  if (folder.empty()) return {};
  std::string start = folder;
  if (start.back() != '/') start += '/';
  return start + suggestion;
}

}  // namespace

namespace igraphics {

FileDialogLinux::~FileDialogLinux() = default;

bool FileDialogLinux::Open(const std::string& fileName, const std::string& startFolder, EFileAction action,
                           std::string_view ext, FileCompletion completion) {
  if (IsOpen() || !completion) return false;
  mProgram = kZenity;
  mAction = action;
  mExt = ext;
  if (!AskForPath(StartPath(startFolder, fileName))) return false;
  mCompletion = std::move(completion);
  return true;
}

bool FileDialogLinux::StartDialogProgram(const std::function<std::vector<std::string>(EProgram)>& makeArgs,
                                         void (FileDialogLinux::*onEnded)(const ProgramResult&)) {
  int error = 0;
  for (; mProgram < kNumPrograms; ++mProgram) {
    ProgramStart start =
        mRunner.Start(makeArgs(static_cast<EProgram>(mProgram)), [this, onEnded](const ProgramResult& result) {
          (this->*onEnded)(result);
        });
    if (start.program) {
      mRunning = std::move(start.program);
      return true;
    }
    error = start.error;
    if (error == 0) break;  // it started, but the loop cannot follow it: kdialog would fare no better
  }
  std::cerr << "File dialog: neither zenity nor kdialog could be started ("
            << (error != 0 ? std::strerror(error) : "the user-interface loop cannot watch it") << "); install zenity.\n";
  return false;
}

bool FileDialogLinux::AskForPath(const std::string& start) {
  const bool save = mAction == EFileAction::Save;
  return StartDialogProgram(
      [&](EProgram program) {
        std::vector<std::string> args;
        if (program == kZenity) {
          args = {"zenity", "--file-selection"};
          if (save) args.push_back("--save");
          if (!start.empty()) args.push_back("--filename=" + start);
          if (!mExt.empty()) args.push_back("--file-filter=" + mExt + " files | *." + mExt);
        } else {
          args = {"kdialog", save ? "--getsavefilename" : "--getopenfilename", start.empty() ? "." : start};
          if (!mExt.empty()) args.push_back(mExt + " files (*." + mExt + ")");
        }
        return args;
      },
      &FileDialogLinux::OnPathChosen);
}

bool FileDialogLinux::ConfirmReplace() {
  const std::string question = "\"" + mReplacing + "\" already exists.\nDo you want to replace it?";
  return StartDialogProgram(
      [&](EProgram program) {
        return program == kZenity
                   ? std::vector<std::string>{"zenity", "--question", "--no-markup", "--text=" + question}
                   : std::vector<std::string>{"kdialog", "--warningyesno", question};
      },
      &FileDialogLinux::OnReplaceAnswered);
}

std::string FileDialogLinux::ChosenPath(const ProgramResult& result) const {
  const char* program = kProgramNames[mProgram];
  if (result.outcome != ProgramResult::kExited) {
    std::cerr << "File dialog: " << program << " ended abnormally.\n";
    return {};
  }
  if (result.exitCode == 1) return {};  // cancelled or closed
  if (result.exitCode != 0) {
    std::cerr << "File dialog: " << program << " ended with status " << result.exitCode << ".\n";
    return {};
  }
  std::string chosen = result.output;
  if (!chosen.empty() && chosen.back() == '\n') chosen.pop_back();
  if (chosen.find('\n') != std::string::npos || chosen.size() > kMaxPathBytes) {
    std::cerr << "File dialog: " << program << " gave no usable path.\n";
    return {};
  }
  return chosen;
}

void FileDialogLinux::OnPathChosen(const ProgramResult& result) {
  std::string chosen = ChosenPath(result);
  if (chosen.empty() || mAction == EFileAction::Open) return Finish(chosen);
  std::string finalName = WithDefaultExtension(chosen, mExt);
  std::error_code error;
  const std::filesystem::file_type type = std::filesystem::symlink_status(finalName, error).type();
  if (type == std::filesystem::file_type::not_found) return Finish(finalName);  // unknown counts as taken
  mReplacing = std::move(finalName);
  if (!ConfirmReplace()) Finish({});
}

void FileDialogLinux::OnReplaceAnswered(const ProgramResult& result) {
  if (result.outcome == ProgramResult::kExited && result.exitCode == 0) return Finish(mReplacing);
  if (!AskForPath(mReplacing)) Finish({});  // "no": choose again, starting at that name
}

void FileDialogLinux::Finish(std::string name) {
  // The dialog is closed before the completion runs: it may open the next one, or delete
  // this dialog with its context.
  const FileCompletion completion = std::move(mCompletion);
  mCompletion = nullptr;
  mRunning.reset();
  mReplacing.clear();
  completion(name);  // nothing after: this dialog may be gone
}

std::unique_ptr<IFileDialog> MakeFileDialog(ITimerFactory& timers, IEventSource& events, std::uintptr_t) {
  return std::make_unique<FileDialogLinux>(std::make_unique<SpawnProgramRunner>(timers, events));
}

}  // namespace igraphics
}  // namespace iplug
