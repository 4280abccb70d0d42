// The text of a version packed as the configuration packs it.
#include <gtest/gtest.h>

#include <string>

#include "Config.h"

namespace {

TEST(Config, AVersionsTextIsMajorMinorAndPatchInDecimal) {
  const std::pair<std::uint32_t, const char*> cases[] = {
      {0x00010007, "1.0.7"},    {0x00000000, "0.0.0"},         {0x000A0B0C, "10.11.12"},
      {0x00640009, "100.0.9"},  {0xFFFFFFFF, "65535.255.255"}, {0x000100FF, "1.0.255"},
  };
  for (const auto& [packed, text] : cases) EXPECT_EQ(std::string(iplug::VersionText(packed).data()), text) << packed;
  static_assert(iplug::VersionText(0x00020103)[4] == '3');  // made at compile time
}

}  // namespace
