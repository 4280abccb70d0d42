#pragma once
// Files built into the program (fonts, the logo), looked up by file name. The data are constant and
// live for the whole process; any thread may read them.
#include <cstddef>
#include <span>
#include <string_view>

namespace iplug {

struct EmbeddedFile {
  const char* name;  // file name without folder, e.g. "Roboto-Bold.ttf"
  std::span<const unsigned char> data;  // empty where the module's resources hold the bytes (Windows)
};

// The bytes of the embedded file with exactly this name; empty when there is none.
std::span<const unsigned char> FindEmbeddedFile(std::string_view fileName) noexcept;

// The table written at build time (EmbedFiles.cmake).
extern const EmbeddedFile kEmbeddedFiles[];
extern const std::size_t kNumEmbeddedFiles;

}  // namespace iplug
