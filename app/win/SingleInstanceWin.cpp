#include "SingleInstanceWin.h"

#include "WideText.h"

SingleInstanceMutex::SingleInstanceMutex() {
  mMutex = ::CreateMutexW(nullptr, FALSE, L"OrvelNormalizer");
  const DWORD error = ::GetLastError();
  // Another session's program, or one of another user, may hold it without letting us open it.
  mHeldByOther = (mMutex && error == ERROR_ALREADY_EXISTS) || (!mMutex && error == ERROR_ACCESS_DENIED);
}

SingleInstanceMutex::~SingleInstanceMutex() {
  if (mMutex) ::CloseHandle(mMutex);
}

bool RaiseWindowTitled(std::string_view title) {
  const HWND window = ::FindWindowW(nullptr, WideFromUtf8(title).c_str());
  if (!window) return false;
  ::SetForegroundWindow(window);
  return true;
}
