#pragma once
// Files that a reader must refuse without waiting: a pipe with no writer and a device that
// never ends, in the platform's forms. For single-threaded tests.
#include <filesystem>
#include <memory>

namespace orveltest {

// A device whose reads never end: /dev/zero; NUL on Windows (which never ends being a
// character device rather than a file).
std::filesystem::path EndlessDevice();

// A pipe with no writer for the lifetime of the object: a FIFO at the path given (left for
// its folder to remove); on Windows a named pipe waiting for a client, under a name of its
// own.
class ScopedPipe {
 public:
  explicit ScopedPipe(const std::filesystem::path& path);
  ~ScopedPipe();
  ScopedPipe(const ScopedPipe&) = delete;
  ScopedPipe& operator=(const ScopedPipe&) = delete;

  // False when the pipe could not be made.
  bool Made() const { return mMade; }
  const std::filesystem::path& Path() const { return mPath; }

 private:
  std::filesystem::path mPath;
  bool mMade = false;
  void* mHandle = nullptr;  // Windows: the pipe's server end
};

// Makes writes to the file fail while the object lives: every write of this process stops
// at 100 bytes (a full disk, RLIMIT_FSIZE, with SIGXFSZ ignored); on Windows, which has no
// such limit, the file is held open by another handle that lets no one delete or replace it
// (a file open in another program).
class ScopedFailingWrites {
 public:
  explicit ScopedFailingWrites(const std::filesystem::path& file);
  ~ScopedFailingWrites();
  ScopedFailingWrites(const ScopedFailingWrites&) = delete;
  ScopedFailingWrites& operator=(const ScopedFailingWrites&) = delete;
  // False when the failure could not be set up (writes then go on as usual).
  bool Active() const;

 private:
  struct State;
  std::unique_ptr<State> mState;
};

// A symbolic link at link to target (a file or a folder, which need not exist); false when
// none can be made here.
bool MakeFileLink(const std::filesystem::path& link, const std::filesystem::path& target);

}  // namespace orveltest
