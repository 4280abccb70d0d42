#include "FileIO.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace iplug {
namespace {

constexpr int kMaxLinks = 40;  // symbolic links followed in a row, as the system itself does

// Closes a descriptor at the end of a scope.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : mFd(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return mFd; }
  // True when the descriptor was closed without an error.
  bool Close() {
    if (mFd < 0) return true;
    const bool ok = ::close(mFd) == 0;
    mFd = -1;
    return ok;
  }

 private:
  int mFd;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

bool ReadFileCapped(const std::filesystem::path& path, std::size_t maxBytes, std::string& content) {
  // Non-blocking open: opening a FIFO for reading would otherwise wait for a writer.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.Get() < 0) return false;
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  if (status.st_size < 0 || static_cast<unsigned long long>(status.st_size) > maxBytes) return false;

  // One byte more than allowed tells a file that grew since fstat.
  std::string data(static_cast<std::size_t>(status.st_size) + 1, '\0');
  std::size_t filled = 0;
  for (;;) {
    if (filled == data.size()) {
      if (data.size() > maxBytes) return false;
      data.resize(std::min(maxBytes + 1, data.size() * 2));
    }
    const ssize_t got = ::read(file.Get(), data.data() + filled, data.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  if (filled > maxBytes) return false;
  data.resize(filled);
  content = std::move(data);
  return true;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, EReplacedMode mode) {
  // A symbolic link stays: the file it finally leads to is the one replaced.
  std::filesystem::path target = path;
  struct stat status {};
  int links = 0;
  bool exists = false;
  while ((exists = ::lstat(target.c_str(), &status) == 0) && S_ISLNK(status.st_mode)) {
    if (++links > kMaxLinks) return false;  // a loop, or a chain longer than the system follows
    std::string link(PATH_MAX, '\0');  // a link's text is shorter than the longest path
    const ssize_t length = ::readlink(target.c_str(), link.data(), link.size());
    if (length < 0 || static_cast<std::size_t>(length) >= link.size()) return false;  // gone meanwhile
    link.resize(static_cast<std::size_t>(length));
    target = target.parent_path() / link;  // a relative target starts in the link's folder
  }
  const bool replacing = exists && S_ISREG(status.st_mode);
  // Renaming over a device or a FIFO that a link leads to would put a file in its place.
  if (links > 0 && exists && !replacing) return false;
  mode_t bits = replacing ? (status.st_mode & 0777) : 0644;
  if (mode == EReplacedMode::kKeptOwnerReadWrite) bits |= S_IRUSR | S_IWUSR;

  std::string pattern = target.string() + ".tmp-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  FileDescriptor file(::mkostemp(name.data(), O_CLOEXEC));
  if (file.Get() < 0) return false;

  const bool written = ::fchmod(file.Get(), bits) == 0 && WriteAll(file.Get(), bytes) && ::fsync(file.Get()) == 0;
  if (file.Close() && written && ::rename(name.data(), target.c_str()) == 0) return true;
  ::unlink(name.data());
  return false;
}

ENewFile WriteNewFile(const std::filesystem::path& path, std::string_view bytes) {
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644));
  if (file.Get() < 0) return errno == EEXIST ? ENewFile::kExists : ENewFile::kFailed;
  const bool written = WriteAll(file.Get(), bytes);
  if (file.Close() && written) return ENewFile::kWritten;
  ::unlink(path.c_str());
  return ENewFile::kFailed;
}

}  // namespace iplug
