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

HWND FindWindowTitled(std::string_view title) { return ::FindWindowW(nullptr, WideFromUtf8(title).c_str()); }

void BringForward(HWND window) {
  // Without a window manager (Wine's desktop) nothing else restores it.
  if (::IsIconic(window)) ::ShowWindow(window, SW_RESTORE);
  ::SetForegroundWindow(window);
}
