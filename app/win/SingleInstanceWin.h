#pragma once
// One running program per session: the named mutex "OrvelNormalizer", made in one step (of
// two programs that start together exactly one makes it), its handle held until the process
// ends, when the system removes it (also after a crash). User-interface thread.
#include <string_view>

#include "Win32Api.h"

class SingleInstanceMutex {
 public:
  SingleInstanceMutex();
  ~SingleInstanceMutex();
  SingleInstanceMutex(const SingleInstanceMutex&) = delete;
  SingleInstanceMutex& operator=(const SingleInstanceMutex&) = delete;

  // Another program made the mutex first. When none could be made for another reason, the
  // program runs without the rule. This object's handle keeps the other's mutex alive: only
  // a new object finds out that it has gone.
  bool HeldByOther() const { return mHeldByOther; }

 private:
  HANDLE mMutex = nullptr;
  bool mHeldByOther = false;
};

// The top-level window titled so (any window class, shown or not); null when there is none
// (the running program may still be starting, or ending).
HWND FindWindowTitled(std::string_view title);

// Restores the window when it is minimised, then brings it to the foreground.
void BringForward(HWND window);
