// The drivers' names on Linux.
#include "DriverType.h"

std::string_view DriverName(std::uint32_t driverType) {
  switch (driverType) {
    case kDriverSystemSound:
      return "PulseAudio";
    case kDriverLowLatency:
      return "JACK";
    default:
      return {};
  }
}
