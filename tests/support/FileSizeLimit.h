#pragma once
// Stops every file write of this process at maxBytes for the lifetime of the object (a full
// disk, as far as a writer can tell), with the signal such a write raises ignored. For
// single-threaded tests.
#include <sys/resource.h>

#include <csignal>

namespace orveltest {

class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t maxBytes) : mSavedHandler(std::signal(SIGXFSZ, SIG_IGN)) {
    if (::getrlimit(RLIMIT_FSIZE, &mSaved) != 0) return;
    rlimit small = mSaved;
    small.rlim_cur = maxBytes;
    mActive = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~ScopedFileSizeLimit() {
    if (mActive) ::setrlimit(RLIMIT_FSIZE, &mSaved);
    std::signal(SIGXFSZ, mSavedHandler);
  }
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

  // False when the limit could not be set (writes then go on as usual).
  bool Active() const { return mActive; }

 private:
  rlimit mSaved{};
  void (*mSavedHandler)(int);
  bool mActive = false;
};

}  // namespace orveltest
