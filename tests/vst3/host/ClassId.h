#pragma once
// The class ID a host asks the factory for, written out byte by byte: the words 0xF2AEE70D
// and 0x00DE4F4E, then 'Tesy' and 'Orvn', in the SDK's layout on each platform: on Windows
// COM's (the first word least significant byte first, the second as two 16-bit halves each
// least significant byte first), elsewhere each word most significant byte first.
#include "pluginterfaces/base/funknown.h"

namespace vst3test {

inline const Steinberg::TUID& PluginClassIdBytes() {
#if COM_COMPATIBLE
  static const Steinberg::TUID kId = {'\x0D', '\xE7', '\xAE', '\xF2', '\xDE', '\x00', '\x4E', '\x4F',
                                      'T',    'e',    's',    'y',    'O',    'r',    'v',    'n'};
#else
  static const Steinberg::TUID kId = {'\xF2', '\xAE', '\xE7', '\x0D', '\x00', '\xDE', '\x4F', '\x4E',
                                      'T',    'e',    's',    'y',    'O',    'r',    'v',    'n'};
#endif
  return kId;
}

}  // namespace vst3test
