#pragma once
// A host stream in memory (IBStream), optionally moving at most `chunk` bytes per read or
// write as some hosts' streams do.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "HostObject.h"
#include "pluginterfaces/base/ibstream.h"

namespace vst3test {

class MemoryStream : public HostObject<Steinberg::IBStream> {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<std::uint8_t> content) : bytes(std::move(content)) {}

  Steinberg::tresult PLUGIN_API read(void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override {
    const auto n = static_cast<std::size_t>(std::clamp<std::int64_t>(
        std::min<std::int64_t>(numBytes, chunk), 0, static_cast<std::int64_t>(bytes.size() - pos)));
    if (n > 0) std::memcpy(buffer, bytes.data() + pos, n);
    pos += n;
    if (numBytesRead) *numBytesRead = static_cast<Steinberg::int32>(n);
    return Steinberg::kResultOk;
  }
  Steinberg::tresult PLUGIN_API write(void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override {
    const auto n = static_cast<std::size_t>(std::clamp<std::int64_t>(std::min<std::int64_t>(numBytes, chunk), 0, 1 << 20));
    if (bytes.size() < pos + n) bytes.resize(pos + n);
    if (n > 0) std::memcpy(bytes.data() + pos, buffer, n);
    pos += n;
    if (numBytesWritten) *numBytesWritten = static_cast<Steinberg::int32>(n);
    return Steinberg::kResultOk;
  }
  Steinberg::tresult PLUGIN_API seek(Steinberg::int64 offset, Steinberg::int32 mode, Steinberg::int64* result) override {
    std::int64_t target = offset;
    if (mode == kIBSeekCur) target += static_cast<std::int64_t>(pos);
    if (mode == kIBSeekEnd) target += static_cast<std::int64_t>(bytes.size());
    if (target < 0) return Steinberg::kInvalidArgument;
    pos = static_cast<std::size_t>(target);
    if (result) *result = target;
    return Steinberg::kResultOk;
  }
  Steinberg::tresult PLUGIN_API tell(Steinberg::int64* position) override {
    if (position) *position = static_cast<Steinberg::int64>(pos);
    return Steinberg::kResultOk;
  }

  // Back to the start, for reading what was written.
  void Rewind() { pos = 0; }

  std::vector<std::uint8_t> bytes;
  std::size_t pos = 0;
  std::int64_t chunk = 1 << 20;
};

}  // namespace vst3test
