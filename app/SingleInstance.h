#pragma once
// One running program per user: an exclusive flock on "OrvelNormalizer.lock" in
// $XDG_RUNTIME_DIR (else $TMPDIR, else /tmp), held until the process ends, when the system
// releases it (also after a crash). The lock is taken in one step, so of two programs that
// start together exactly one holds it. The file is opened without following links and is
// never removed (a removed file would let a second lock be taken on a new one).
// User-interface thread.
#include <filesystem>

class SingleInstanceLock {
 public:
  enum EState {
    kHeld,         // this process is the one instance
    kHeldByOther,  // another instance holds the lock
    kUnavailable,  // no lock could be made (no writable folder, a link or a foreign file in
                   // its place): the program runs without the rule
  };

  // Tries the lock at path without waiting.
  explicit SingleInstanceLock(const std::filesystem::path& path);
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  EState State() const { return mState; }

  // $XDG_RUNTIME_DIR/OrvelNormalizer.lock, else in $TMPDIR, else in /tmp; a variable that
  // does not name an existing folder by an absolute path is passed over.
  static std::filesystem::path DefaultPath();

 private:
  int mFd = -1;
  EState mState = kUnavailable;
};
