/*
 * Builds the device list in one pass over the driver's ids. Each device that can be probed is kept
 * and filed under input, output or both by its channel counts. Lookups then scan the kept devices
 * in order, by id or by display name.
 */
#include "AudioDeviceList.h"

#include <algorithm>

namespace {

// "hw:Card" gives "Card", and "a:b:c" gives "b:c", because only the first colon splits the name.
std::string_view DisplayNameOf(std::string_view deviceName) {
  const std::size_t colon = deviceName.find(':');
  return colon == std::string_view::npos ? deviceName : deviceName.substr(colon + 1);
}

}  // namespace

void AudioDeviceList::Probe(IAudioBackend* driver) {
  *this = AudioDeviceList{};
  if (!driver) return;
  for (const std::uint32_t id : driver->DeviceIds()) {
    std::optional<AudioDeviceInfo> info = driver->DeviceInfo(id);
    if (!info) continue;
    if (info->inputChannels > 0) {
      mInputIds.push_back(id);
      // A later default overwrites an earlier one, so the last marked device wins.
      if (info->isDefaultInput) mDefaultInput = id;
    }
    if (info->outputChannels > 0) {
      mOutputIds.push_back(id);
      if (info->isDefaultOutput) mDefaultOutput = id;
    }
    // The info is moved only after both channel checks have read it.
    mDevices.push_back({id, std::move(*info)});
  }
}

const AudioDeviceInfo* AudioDeviceList::Device(std::uint32_t id) const {
  const auto found = std::ranges::find(mDevices, id, &ProbedDevice::id);
  return found == mDevices.end() ? nullptr : &found->info;
}

std::string AudioDeviceList::DisplayName(std::uint32_t id) const {
  const AudioDeviceInfo* device = Device(id);
  return device ? std::string(DisplayNameOf(device->name)) : std::string{};
}

// When two devices share a display name, the one earlier in driver order is returned.
std::optional<std::uint32_t> AudioDeviceList::Find(std::string_view name) const {
  for (const ProbedDevice& device : mDevices)
    if (DisplayNameOf(device.info.name) == name) return device.id;
  return std::nullopt;
}
