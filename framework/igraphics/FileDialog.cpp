#include "FileDialog.h"

#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "IGraphics.h"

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

std::string WithDefaultExtension(std::string_view path, std::string_view ext) {
  std::string result(path);
  if (ext.empty()) return result;
  const std::string dotted = "." + std::string(ext);
  const std::size_t slash = path.rfind('/');
  const std::string_view fileName = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (fileName.find(dotted) == std::string_view::npos) result += dotted;
  return result;
}

namespace igraphics {

template <typename MakeArgs>
ProgramResult FileDialog::RunDialogProgram(const MakeArgs& makeArgs) {
  ProgramResult result;
  for (; mProgram < kNumPrograms; ++mProgram) {
    result = mRunner.Run(makeArgs(static_cast<EProgram>(mProgram)));
    if (result.outcome != ProgramResult::kNotStarted) return result;
  }
  std::cerr << "File dialog: neither zenity nor kdialog could be started (" << std::strerror(result.error)
            << "); install zenity.\n";
  return result;
}

bool FileDialog::AskForPath(const std::string& start, EFileAction action, std::string_view ext, std::string& chosen) {
  const bool save = action == EFileAction::Save;
  const std::string extension(ext);
  const ProgramResult result = RunDialogProgram([&](EProgram program) {
    std::vector<std::string> args;
    if (program == kZenity) {
      args = {"zenity", "--file-selection"};
      if (save) args.push_back("--save");
      if (!start.empty()) args.push_back("--filename=" + start);
      if (!ext.empty()) args.push_back("--file-filter=" + extension + " files | *." + extension);
    } else {
      args = {"kdialog", save ? "--getsavefilename" : "--getopenfilename", start.empty() ? "." : start};
      if (!ext.empty()) args.push_back(extension + " files (*." + extension + ")");
    }
    return args;
  });
  if (result.outcome == ProgramResult::kNotStarted) return false;
  const char* program = kProgramNames[mProgram];
  if (result.outcome != ProgramResult::kExited) {
    std::cerr << "File dialog: " << program << " ended abnormally.\n";
    return false;
  }
  if (result.exitCode == 1) return false;  // cancelled or closed
  if (result.exitCode != 0) {
    std::cerr << "File dialog: " << program << " ended with status " << result.exitCode << ".\n";
    return false;
  }
  chosen = result.output;
  if (!chosen.empty() && chosen.back() == '\n') chosen.pop_back();
  if (chosen.find('\n') != std::string::npos || chosen.size() > kMaxPathBytes) {
    std::cerr << "File dialog: " << program << " gave no usable path.\n";
    return false;
  }
  return !chosen.empty();
}

bool FileDialog::ConfirmReplace(const std::string& path) {
  const std::string question = "\"" + path + "\" already exists.\nDo you want to replace it?";
  const ProgramResult result = RunDialogProgram([&](EProgram program) {
    return program == kZenity ? std::vector<std::string>{"zenity", "--question", "--no-markup", "--text=" + question}
                              : std::vector<std::string>{"kdialog", "--warningyesno", question};
  });
  return result.outcome == ProgramResult::kExited && result.exitCode == 0;
}

void FileDialog::PromptForFile(std::string& fileName, const std::string& startFolder, EFileAction action,
                               std::string_view ext) {
  std::string suggestion;
  suggestion.swap(fileName);
  mProgram = kZenity;
  for (;;) {
    std::string chosen;
    if (!AskForPath(StartPath(startFolder, suggestion), action, ext, chosen)) return;
    if (action == EFileAction::Open) {
      fileName = chosen;
      return;
    }
    std::string finalName = WithDefaultExtension(chosen, ext);
    std::error_code error;
    const std::filesystem::file_type type = std::filesystem::symlink_status(finalName, error).type();
    const bool occupied = type != std::filesystem::file_type::not_found;  // unknown counts as occupied
    if (!occupied || ConfirmReplace(finalName)) {
      fileName = std::move(finalName);
      return;
    }
    suggestion = std::move(finalName);  // "no": choose again, starting at that name
  }
}

void IGraphics::PromptForFile(std::string& fileName, const std::string& startFolder, EFileAction action,
                              std::string_view ext) {
  SpawnProgramRunner runner;
  FileDialog(runner).PromptForFile(fileName, startFolder, action, ext);
}

}  // namespace igraphics
}  // namespace iplug
