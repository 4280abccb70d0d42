#pragma once
// MIDI as the framework hands it to a plug-in: short messages and SysEx messages, each with
// the frame offset inside the block it belongs to. Plain records; any thread may copy them.
#include <cstdint>

namespace iplug {

// One short message (status byte and up to two data bytes; absent bytes are 0).
struct IMidiMsg {
  std::int32_t mOffset = 0;
  std::uint8_t mStatus = 0;
  std::uint8_t mData1 = 0;
  std::uint8_t mData2 = 0;
};

// One SysEx message of at most kMaxBytes bytes: the first mSize bytes of mData.
struct SysExData {
  static constexpr int kMaxBytes = 512;
  std::int32_t mOffset = 0;
  std::int32_t mSize = 0;
  std::uint8_t mData[kMaxBytes] = {};
};

}  // namespace iplug
