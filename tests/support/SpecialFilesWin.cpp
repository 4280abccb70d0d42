#include <windows.h>

#include <cstring>
#include <string>

#include "SpecialFiles.h"

namespace orveltest {

std::filesystem::path EndlessDevice() { return "NUL"; }

ScopedPipe::ScopedPipe(const std::filesystem::path&) {
  static unsigned counter = 0;
  mPath = L"\\\\.\\pipe\\orvel-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
  const HANDLE pipe = ::CreateNamedPipeW(mPath.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096,
                                         0, nullptr);
  mMade = pipe != INVALID_HANDLE_VALUE;
  if (mMade) mHandle = pipe;
}

ScopedPipe::~ScopedPipe() {
  if (mMade) ::CloseHandle(mHandle);
}

struct ScopedFailingWrites::State {
  HANDLE file = INVALID_HANDLE_VALUE;
};

ScopedFailingWrites::ScopedFailingWrites(const std::filesystem::path& file) : mState(std::make_unique<State>()) {
  mState->file = ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
}

ScopedFailingWrites::~ScopedFailingWrites() {
  if (Active()) ::CloseHandle(mState->file);
}

bool ScopedFailingWrites::Active() const { return mState->file != INVALID_HANDLE_VALUE; }

// Wine's CreateSymbolicLinkW makes nothing, but Wine shows a Unix symbolic link as what it
// leads to, as Windows shows one of its own: under Wine the link is made by the system's ln.
bool MakeFileLink(const std::filesystem::path& link, const std::filesystem::path& target) {
  namespace fs = std::filesystem;
  if (::CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
      ::GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES)
    return true;
  using UnixName = char*(CDECL*)(LPCWSTR);
  const FARPROC found = ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
  if (!found) return false;
  UnixName unixName = nullptr;
  std::memcpy(&unixName, &found, sizeof unixName);
  char* unixLink = unixName(fs::absolute(link).c_str());
  char* unixTarget = unixName(fs::absolute(target).c_str());
  std::wstring command = L"Z:\\bin\\ln -s \"" + fs::path(unixTarget ? unixTarget : "").wstring() + L"\" \"" +
                         fs::path(unixLink ? unixLink : "").wstring() + L"\"";
  ::HeapFree(::GetProcessHeap(), 0, unixLink);
  ::HeapFree(::GetProcessHeap(), 0, unixTarget);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(L"Z:\\bin\\ln", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
    return false;
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  // Wine does not follow a Unix program: the link is looked for until it is there.
  for (int wait = 0; wait < 500 && ::GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES; ++wait) ::Sleep(10);
  return ::GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace orveltest
