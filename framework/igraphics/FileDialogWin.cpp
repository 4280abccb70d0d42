#include "FileDialogWin.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <utility>

#include "CallbackGuard.h"
#include "PathText.h"
#include "Win32Api.h"

// After windows.h.
#include <shobjidl.h>

namespace iplug::igraphics {

// What the dialog's thread and the prompt share.
struct FileDialogWin::Session {
  std::mutex mutex;
  std::optional<std::string> answer;  // set once, when the thread is done
  std::atomic<bool> cancelled{false};
  std::atomic<DWORD> threadId{0};
};

namespace {

namespace fs = std::filesystem;

constexpr int kMaxCloseSeconds = 5;

// What the dialog asks for.
struct Request {
  HWND owner;  // may be null
  EFileAction action;
  fs::path folder;  // where it starts; empty for the system's choice
  fs::path name;    // the suggested file name; may be empty
  std::string ext;
};

// Releases a COM interface at the end of a scope.
template <typename Interface>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() {
    if (mPointer) mPointer->Release();
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  Interface* operator->() const { return mPointer; }
  Interface** Out() { return &mPointer; }
  explicit operator bool() const { return mPointer != nullptr; }

 private:
  Interface* mPointer = nullptr;
};

// The dialog's start: the suggestion's folder when it is a full path, else the folder given.
void SplitSuggestion(const std::string& folder, const std::string& suggestion, Request& request) {
  const fs::path suggested = PathFromUtf8(suggestion);
  if (suggested.is_absolute()) {
    request.folder = suggested.parent_path();
    request.name = suggested.filename();
  } else {
    request.folder = PathFromUtf8(folder);
    request.name = suggested;
  }
}

// Shows the open or save dialog and waits for its answer: the chosen path, or empty when it
// was cancelled or failed (the reason goes to standard error).
fs::path AskForPath(const Request& request) {
  ComPtr<::IFileDialog> dialog;  // the system's interface, not ours
  const CLSID& kind = request.action == EFileAction::Save ? CLSID_FileSaveDialog : CLSID_FileOpenDialog;
  HRESULT result = ::CoCreateInstance(kind, nullptr, CLSCTX_INPROC_SERVER, IID_IFileDialog,
                                      reinterpret_cast<void**>(dialog.Out()));
  if (FAILED(result)) {
    std::cerr << "File dialog: the common item dialog cannot be made (" << std::hex << result << std::dec << ").\n";
    return {};
  }
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  options |= FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST;
  if (request.action == EFileAction::Open)
    options |= FOS_FILEMUSTEXIST;
  else
    options &= ~static_cast<FILEOPENDIALOGOPTIONS>(FOS_OVERWRITEPROMPT);  // asked about the final name instead
  dialog->SetOptions(options);
  if (!request.ext.empty()) {
    const std::wstring name = PathFromUtf8(request.ext + " files").native();
    const std::wstring pattern = PathFromUtf8("*." + request.ext).native();
    const COMDLG_FILTERSPEC filter{name.c_str(), pattern.c_str()};
    dialog->SetFileTypes(1, &filter);
  }
  if (!request.folder.empty()) {
    ComPtr<IShellItem> folder;
    if (SUCCEEDED(::SHCreateItemFromParsingName(request.folder.c_str(), nullptr, IID_IShellItem,
                                                reinterpret_cast<void**>(folder.Out()))))
      dialog->SetFolder(folder.operator->());
  }
  if (!request.name.empty()) dialog->SetFileName(request.name.c_str());

  result = dialog->Show(request.owner);
  if (result == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return {};
  ComPtr<IShellItem> item;
  PWSTR chosen = nullptr;
  if (FAILED(result) || FAILED(dialog->GetResult(item.Out())) ||
      FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &chosen))) {
    std::cerr << "File dialog: the dialog gave no usable path.\n";
    return {};
  }
  fs::path path(chosen);
  ::CoTaskMemFree(chosen);
  return path;
}

// Whether the user lets the existing file be replaced.
bool ConfirmReplace(HWND owner, const fs::path& path) {
  const std::wstring question = L"\"" + path.native() + L"\" already exists.\nDo you want to replace it?";
  return ::MessageBoxW(owner, question.c_str(), FileDialogWin::kReplaceTitle,
                       MB_YESNO | MB_ICONWARNING | MB_SETFOREGROUND) == IDYES;
}

// COM on this thread for the lifetime of the object.
class ComApartment {
 public:
  ComApartment() : mResult(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~ComApartment() {
    if (SUCCEEDED(mResult)) ::CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  HRESULT mResult;
};

// The dialog's thread: the path the user settles on (for Save with the default extension and
// the replace question answered "yes"), empty for none.
std::string RunDialog(Request request, const std::atomic<bool>& cancelled) {
  const ComApartment com;
  fs::path answer;
  while (!cancelled) {
    const fs::path chosen = AskForPath(request);
    if (chosen.empty() || cancelled || request.action == EFileAction::Open) {
      answer = chosen;
      break;
    }
    const fs::path final =
        chosen.parent_path() / PathFromUtf8(WithDefaultExtension(PathToUtf8(chosen.filename()), request.ext));
    if (::GetFileAttributesW(final.c_str()) == INVALID_FILE_ATTRIBUTES && ::GetLastError() == ERROR_FILE_NOT_FOUND) {
      answer = final;  // anything else there, or anything unknown, counts as taken
      break;
    }
    if (ConfirmReplace(request.owner, final) && !cancelled) {
      answer = final;
      break;
    }
    request.folder = final.parent_path();  // "no": choose again, starting at that name
    request.name = final.filename();
  }
  return cancelled ? std::string() : PathToUtf8(answer);
}

// Ends a dialog or a question box of the thread: the dialog cancels on WM_CLOSE, the Yes/No
// question, which has no close button, takes "no".
BOOL CALLBACK CloseWindow(HWND window, LPARAM) {
  ::PostMessageW(window, WM_CLOSE, 0, 0);
  ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
  return TRUE;
}

}  // namespace

FileDialogWin::~FileDialogWin() {
  mTimer.reset();
  EndThread();
}

bool FileDialogWin::Open(const std::string& fileName, const std::string& startFolder, EFileAction action,
                         std::string_view ext, FileCompletion completion) {
  if (IsOpen() || !completion) return false;
  EndThread();  // the last one's, long done
  Request request{mWindow ? ::GetAncestor(mWindow, GA_ROOT) : nullptr, action, {}, {}, std::string(ext)};
  CallbackGuard guard("File dialog");
  if (!guard.Run([&] { SplitSuggestion(startFolder, fileName, request); })) return false;  // no UTF-8
  auto session = std::make_shared<Session>();
  mTimer = mTimers.StartTimer(kPollMs, [this] { Poll(); });
  if (!mTimer) {
    std::cerr << "File dialog: the editor's loop runs no timer to follow the dialog.\n";
    return false;
  }
  try {
    mThread = std::thread([session, request = std::move(request)] {
      session->threadId = ::GetCurrentThreadId();
      std::string answer;  // empty, also when the dialog threw
      CallbackGuard("File dialog").Run([&] { answer = RunDialog(request, session->cancelled); });
      const std::lock_guard<std::mutex> lock(session->mutex);
      session->answer = std::move(answer);
    });
  } catch (const std::system_error& error) {
    std::cerr << "File dialog: no thread for the dialog (" << error.what() << ").\n";
    mTimer.reset();
    return false;
  }
  mSession = std::move(session);
  mCompletion = std::move(completion);
  return true;
}

void FileDialogWin::Poll() {
  std::string answer;
  {
    const std::lock_guard<std::mutex> lock(mSession->mutex);
    if (!mSession->answer) return;
    answer = std::move(*mSession->answer);
  }
  mTimer.reset();
  EndThread();
  // Closed before the completion runs: it may open the next dialog, or delete this one.
  const FileCompletion completion = std::move(mCompletion);
  mCompletion = nullptr;
  completion(answer);  // nothing after: this dialog may be gone
}

void FileDialogWin::EndThread() {
  if (!mThread.joinable()) return;
  mSession->cancelled = true;
  // Its windows are told to close until the thread is done: a window made after one round
  // is told in the next. A dialog that will not close is left to its thread (which shares
  // nothing with this object but the session) rather than holding the host.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kMaxCloseSeconds);
  for (;;) {
    {
      const std::lock_guard<std::mutex> lock(mSession->mutex);
      if (mSession->answer) break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      std::cerr << "File dialog: the dialog does not close; its thread is left to end by itself.\n";
      mThread.detach();
      mSession.reset();
      return;
    }
    if (const DWORD id = mSession->threadId) ::EnumThreadWindows(id, CloseWindow, 0);
    // A closing dialog enables its owner, a window of this thread, with a message it sends
    // and waits for: it is answered here, or the dialog's thread would wait for this one.
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMs, QS_SENDMESSAGE);
    MSG message;
    ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  mThread.join();
  mSession.reset();
}

std::unique_ptr<IFileDialog> MakeFileDialog(ITimerFactory& timers, IEventSource&, std::uintptr_t window) {
  return std::make_unique<FileDialogWin>(timers, reinterpret_cast<HWND>(window));
}

}  // namespace iplug::igraphics
