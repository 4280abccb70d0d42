#pragma once
// Paths as UTF-8 text and back, the same on every platform: on Linux the bytes as they are;
// on Windows, where paths are UTF-16, std::filesystem's own narrow conversions do not use
// UTF-8 (and not the same code page both ways). Any thread.
#include <filesystem>
#include <string>
#include <string_view>

namespace iplug {

inline std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string PathToUtf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace iplug
