#pragma once
// The plug-in's fixed description, handed to the framework once at construction, and
// the per-instance information a deliverable passes through to the plug-in unchanged.
// Read-only after construction; any thread may read it.
#include <array>
#include <cstdint>

namespace iplug {

// A four-character code, the first character in the most significant byte.
constexpr std::uint32_t FourCC(const char (&code)[5]) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

// The text of a version packed as Config::vendorVersion: "major.minor.patch", NUL-terminated
// ("1.0.7" for 0x00010007).
constexpr std::array<char, 16> VersionText(std::uint32_t version) {
  std::array<char, 16> text{};
  std::size_t at = 0;
  const auto append = [&text, &at](std::uint32_t number) {
    char digits[5]{};
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + number % 10);
      number /= 10;
    } while (number > 0);
    while (count > 0) text[at++] = digits[--count];
  };
  append(version >> 16);
  text[at++] = '.';
  append((version >> 8) & 0xFF);
  text[at++] = '.';
  append(version & 0xFF);
  return text;
}

enum EPlugType : std::int32_t { kPlugTypeEffect = 0, kPlugTypeInstrument = 1, kPlugTypeMidiEffect = 2 };

struct Config {
  int nParams = 0;
  int nPresets = 1;
  const char* channelIOStr = "2-2";  // space-separated "inputs-outputs" pairs
  const char* pluginName = "";
  const char* productName = "";
  const char* mfrName = "";
  std::uint32_t vendorVersion = 0;  // major in the upper 16 bits, then minor and patch bytes
  std::uint32_t uniqueID = 0;       // FourCC
  std::uint32_t mfrID = 0;          // FourCC
  int latency = 0;                  // samples reported until the plug-in sets its own
  bool plugDoesMidiIn = false;
  bool plugDoesMidiOut = false;
  bool plugDoesMPE = false;
  bool plugDoesChunks = false;
  EPlugType plugType = kPlugTypeEffect;
  bool plugHasUI = false;
  int plugWidth = 0;  // editor size in editor units
  int plugHeight = 0;
  int plugMinWidth = 0;
  int plugMaxWidth = 0;
  int plugMinHeight = 0;
  int plugMaxHeight = 0;
  bool plugHostResize = false;
  const char* bundleID = "";
  const char* appGroupID = "";
};

// What a deliverable knows about the instance it creates. Empty for now: a deliverable
// that needs to hand something to its plug-in base adds it here.
struct InstanceInfo {};

}  // namespace iplug
