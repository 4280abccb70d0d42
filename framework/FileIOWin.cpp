#include <algorithm>
#include <atomic>
#include <string>

#include "FileIO.h"
#include "Win32Api.h"

namespace iplug {
namespace {

namespace fs = std::filesystem;

// Closes a file handle at the end of a scope.
class ScopedHandle {
 public:
  explicit ScopedHandle(HANDLE handle) : mHandle(handle) {}
  ~ScopedHandle() { Close(); }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  HANDLE Get() const { return mHandle; }
  bool Valid() const { return mHandle != INVALID_HANDLE_VALUE; }
  // True when the handle was closed without an error.
  bool Close() {
    if (!Valid()) return true;
    const bool ok = ::CloseHandle(mHandle) != 0;
    mHandle = INVALID_HANDLE_VALUE;
    return ok;
  }

 private:
  HANDLE mHandle;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// The attributes a file's owner sets, which a replaced file keeps.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                  FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// Where a write to path lands: the file that a symbolic link or a junction on the way finally
// leads to, else path itself (a file that does not exist yet). False for a link that leads
// nowhere: it is left as it is.
bool FinalTarget(const fs::path& path, fs::path& target) {
  const ScopedHandle file(::CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                        nullptr));
  if (!file.Valid()) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
    target = path;
    return true;
  }
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetFinalPathNameByHandleW(file.Get(), name.data(), static_cast<DWORD>(name.size()),
                                                     FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0) return false;
    if (length < name.size()) {
      name.resize(length);
      break;
    }
    name.resize(length);  // the size asked for, with the terminating null
  }
  target = fs::path(name);
  return true;
}

// A temporary file beside target, opened for writing; its name in temporary.
HANDLE CreateTemporaryBeside(const fs::path& target, fs::path& temporary) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = target;
    temporary += L".tmp-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
    const HANDLE file =
        ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

// Renames the written temporary file over target in one step (MoveFileExW, atomic on one
// volume). A replaced file's attributes stay (read-only, hidden ...): the new file takes
// them on before the rename, and a read-only file is made writable for the rename and is
// read-only again afterwards, or after a failure. (ReplaceFileW would keep the old file's
// security as well, but Wine's leaves a file of its own behind when it fails.)
bool MoveIntoPlace(const fs::path& temporary, const fs::path& target) {
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
  const DWORD kept = exists ? attributes & kKeptAttributes : 0;
  const DWORD writable = kept & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
  if (writable != 0 && !::SetFileAttributesW(temporary.c_str(), writable)) return false;
  const bool readOnly = (kept & FILE_ATTRIBUTE_READONLY) != 0;
  if (readOnly && !::SetFileAttributesW(target.c_str(), writable != 0 ? writable : FILE_ATTRIBUTE_NORMAL)) return false;
  const bool moved =
      ::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
  if (readOnly) ::SetFileAttributesW(target.c_str(), kept);
  return moved;
}

}  // namespace

bool ReadFileCapped(const std::filesystem::path& path, std::size_t maxBytes, std::string& content) {
  // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open.
  const ScopedHandle file(
      ::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return false;
  // Files on a disk only: a pipe, a console or a device may never answer or never end.
  if (::GetFileType(file.Get()) != FILE_TYPE_DISK) return false;
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0 ||
      static_cast<unsigned long long>(size.QuadPart) > maxBytes)
    return false;

  std::string data;
  data.reserve(static_cast<std::size_t>(size.QuadPart));
  char buffer[16384];
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr)) return false;
    if (got == 0) break;
    if (got > maxBytes - data.size()) return false;  // it grew past the cap meanwhile
    data.append(buffer, got);
  }
  content = std::move(data);
  return true;
}

// Access rights come from the folder, never from the old file: the owner reads what is written.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, EReplacedMode /*mode*/) {
  fs::path target;
  if (!FinalTarget(path, target)) return false;
  fs::path temporary;
  ScopedHandle file(CreateTemporaryBeside(target, temporary));
  if (!file.Valid()) return false;
  const bool written = WriteAll(file.Get(), bytes) && ::FlushFileBuffers(file.Get());
  if (file.Close() && written && MoveIntoPlace(temporary, target)) return true;
  ::DeleteFileW(temporary.c_str());
  return false;
}

ENewFile WriteNewFile(const std::filesystem::path& path, std::string_view bytes) {
  // CREATE_NEW fails on a name that is taken, by a link too, and never follows one.
  ScopedHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file.Valid()) {
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? ENewFile::kExists : ENewFile::kFailed;
  }
  const bool written = WriteAll(file.Get(), bytes);
  if (file.Close() && written) return ENewFile::kWritten;
  ::DeleteFileW(path.c_str());
  return ENewFile::kFailed;
}

}  // namespace iplug
