#pragma once
// The VST3 component state: every parameter's plain value as a little-endian 64-bit float,
// in index order, then the bypass flag as a little-endian 32-bit integer (0 off, 1 on).
// The same bytes on every platform. Any thread; both functions allocate.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace iplug {

struct PluginState {
  std::vector<double> values;  // plain, one per parameter
  bool bypass = false;
};

// Bytes of the state of nParams parameters.
constexpr std::size_t StateSize(int nParams) {
  return static_cast<std::size_t>(nParams < 0 ? 0 : nParams) * 8 + 4;
}

std::vector<std::uint8_t> EncodeState(std::span<const double> values, bool bypass);

// The state of nParams parameters read from the start of bytes (bytes after it are
// ignored). Nothing when the bytes are too few or a value is not finite; a bypass flag
// other than 0 counts as on.
std::optional<PluginState> DecodeState(std::span<const std::uint8_t> bytes, int nParams);

}  // namespace iplug
