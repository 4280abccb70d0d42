/*
 * Allows one running program per user by holding an exclusive, non-blocking flock on a lock file.
 * The constructor records whether this process holds it, another holds it, or no lock could be
 * taken. The descriptor stays open until the destructor closes it, which releases the lock.
 * DefaultPath picks the folder.
 */
#include "SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace {

constexpr const char* kLockFileName = "OrvelNormalizer.lock";

}  // namespace

SingleInstanceLock::SingleInstanceLock(const std::filesystem::path& path) {
  // O_NOFOLLOW refuses a link at path, O_CLOEXEC keeps started children from inheriting the lock,
  // and 0600 applies only to a newly created file.
  mFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
  if (mFd < 0) return;
  // Only a regular file of our own: another user's file in a shared folder could otherwise
  // keep the program from ever starting.
  struct stat status {};
  // Returning here keeps kUnavailable; the destructor still closes the descriptor.
  if (::fstat(mFd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) return;
  int result = 0;
  do {
    result = ::flock(mFd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  // Errors other than EWOULDBLOCK leave kUnavailable.
  if (result == 0)
    mState = kHeld;
  else if (errno == EWOULDBLOCK)
    mState = kHeldByOther;
}

SingleInstanceLock::~SingleInstanceLock() {
  if (mFd >= 0) ::close(mFd);
}

std::filesystem::path SingleInstanceLock::DefaultPath() {
  for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
    const char* folder = std::getenv(variable);
    std::error_code error;
    // The error_code overload keeps a failing check from throwing.
    if (folder && folder[0] == '/' && std::filesystem::is_directory(folder, error))
      return std::filesystem::path(folder) / kLockFileName;
  }
  return std::filesystem::path("/tmp") / kLockFileName;
}
