#pragma once
// What one probe of an audio driver object found: its devices in the driver's order, which
// of them have input and output channels, and the devices it marks as its defaults. Ids are
// the driver object's and valid for it only. Devices are named by their display name: the
// driver's name after its first ':' (whole when it has none; nothing trimmed).
// User-interface thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "AudioBackend.h"

class AudioDeviceList {
 public:
  // Lists the driver's devices afresh: nothing of an earlier probe survives. With no driver
  // the list is empty.
  void Probe(IAudioBackend* driver);

  // The devices with input channels, and those with output channels, in the driver's order.
  const std::vector<std::uint32_t>& InputIds() const { return mInputIds; }
  const std::vector<std::uint32_t>& OutputIds() const { return mOutputIds; }
  // The last device with input (output) channels that the driver marks as its default.
  std::optional<std::uint32_t> DefaultInput() const { return mDefaultInput; }
  std::optional<std::uint32_t> DefaultOutput() const { return mDefaultOutput; }

  // What the probe found about a device; null for an id it did not list.
  const AudioDeviceInfo* Device(std::uint32_t id) const;
  // The device's display name; empty for an id the probe did not list.
  std::string DisplayName(std::uint32_t id) const;
  // The first device, over both directions, whose display name equals name byte for byte.
  std::optional<std::uint32_t> Find(std::string_view name) const;

 private:
  struct ProbedDevice {
    std::uint32_t id;
    AudioDeviceInfo info;
  };
  std::vector<ProbedDevice> mDevices;
  std::vector<std::uint32_t> mInputIds;
  std::vector<std::uint32_t> mOutputIds;
  std::optional<std::uint32_t> mDefaultInput;
  std::optional<std::uint32_t> mDefaultOutput;
};
