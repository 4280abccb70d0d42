// The drivers' names on Windows.
#include "DriverType.h"

std::string_view DriverName(std::uint32_t driverType) {
  switch (driverType) {
    case kDriverSystemSound:
      return "DirectSound";
    case kDriverLowLatency:
      return "WASAPI";
    default:
      return {};
  }
}
