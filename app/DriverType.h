#pragma once
// The audio drivers the program offers, by what they are on each platform, and the names the
// preferences show for them. settings.ini stores the value as a number. User-interface thread.
#include <cstdint>
#include <string_view>

enum DriverType : std::uint32_t {
  // The system's own sound service: PulseAudio on Linux, DirectSound on Windows.
  kDriverSystemSound = 0,
  // The low-latency driver, one for both directions: JACK on Linux; on Windows WASAPI, in the
  // place the design gives ASIO.
  kDriverLowLatency = 1,
};
inline constexpr std::uint32_t kNumDriverTypes = 2;

// The driver's name in this platform's words ("PulseAudio", "JACK" on Linux; "DirectSound",
// "WASAPI" on Windows); empty for a value of neither type. One file per platform defines it
// (DriverNamesLinux.cpp, DriverNamesWin.cpp).
std::string_view DriverName(std::uint32_t driverType);
