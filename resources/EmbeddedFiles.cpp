#include "EmbeddedFiles.h"

namespace iplug {

std::span<const unsigned char> FindEmbeddedFile(std::string_view fileName) noexcept {
  for (std::size_t i = 0; i < kNumEmbeddedFiles; ++i)
    if (fileName == kEmbeddedFiles[i].name) return kEmbeddedFiles[i].data;
  return {};
}

}  // namespace iplug
