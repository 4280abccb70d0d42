#pragma once
// The settings file's tests: a host on fake devices in a fresh home, and the file that a
// first start writes.
#include <filesystem>
#include <string>

#include "FileContents.h"
#include "HostFixture.h"

namespace orveltest {

class Settings : public ::testing::Test, public HostFixture {
 protected:
  // Writes the file, loads it into a new host and returns what the host holds.
  DeviceSettings LoadFrom(const std::string& text) {
    std::filesystem::create_directories(SettingsFile().parent_path());
    EXPECT_TRUE(WriteAll(SettingsFile(), text));
    MakeHost();
    EXPECT_TRUE(host->LoadSettings());
    return host->Settings();
  }
};

inline constexpr const char* kDefaultFile =
    "[audio]\r\ndriver=0\r\nindev=Default Device\r\noutdev=Default Device\r\nin1=1\r\nin2=2\r\nout1=1\r\nout2=2\r\n"
    "buffer=512\r\nsr=44100\r\n[midi]\r\nindev=off\r\noutdev=off\r\ninchan=0\r\noutchan=0\r\n";

}  // namespace orveltest
