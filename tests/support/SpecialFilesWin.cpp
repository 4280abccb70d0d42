#include <windows.h>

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

}  // namespace orveltest
