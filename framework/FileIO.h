#pragma once
// Whole-file reads and writes for small settings and preset files. User-interface thread.
// Failures are results, never exceptions (apart from memory exhaustion); sizes in bytes.
// On Windows a replaced file keeps its attributes (read-only, hidden ...), a disk file is the
// only kind read, and a symbolic link or junction that leads nowhere is not written through.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace iplug {

// Reads a regular file of at most maxBytes into content. False, with content untouched,
// when the file is missing, not a regular file (a FIFO or a device never blocks the
// caller), larger than maxBytes or unreadable.
bool ReadFileCapped(const std::filesystem::path& path, std::size_t maxBytes, std::string& content);

// The permission bits of a file that WriteFileAtomically replaces.
enum class EReplacedMode {
  kKept,               // those of the regular file it replaces (read-only stays read-only)
  kKeptOwnerReadWrite  // the same, plus read and write for the owner: a file the program reads back
};

// Replaces the file with exactly these bytes: writes a temporary file in the same folder,
// flushes it to disk and renames it over the target. False on any failure, with the old
// file untouched and no temporary file left behind.
// A path that is a symbolic link (or a chain of them) stays one: the file it finally leads to
// is replaced, with the temporary file beside it, and a link to a missing file in an existing
// folder creates that file. A link to anything else (a folder, a FIFO, a device, a socket)
// fails and leaves it as it is, as do a loop of links and more than 40 in a row. A path that
// is itself no link is replaced whatever it is, apart from a folder.
// The new file keeps the permission bits of the regular file it replaces as mode says; a new
// file gets 0644. Owner and hard links are not kept: the file is a new one. On Windows mode
// changes nothing: the new file takes its access rights from its folder and keeps the old
// one's attributes.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         EReplacedMode mode = EReplacedMode::kKept);

// The outcome of WriteNewFile.
enum class ENewFile { kWritten, kExists, kFailed };

// Creates the file and writes exactly these bytes, never touching a file or link that is
// there already (kExists). A write that fails or falls short removes what it created
// (kFailed).
ENewFile WriteNewFile(const std::filesystem::path& path, std::string_view bytes);

// Creates the folder and any missing parents. True when it exists afterwards.
bool CreateFolders(const std::filesystem::path& folder);

}  // namespace iplug
