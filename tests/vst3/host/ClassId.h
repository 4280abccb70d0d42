#pragma once
// The class ID a host asks the factory for, written out byte by byte: the words 0xF2AEE70D
// and 0x00DE4F4E, then 'Tesy' and 'Orvn', in the SDK's layout on Linux (each word most
// significant byte first).
#include "pluginterfaces/base/funknown.h"

namespace vst3test {

inline const Steinberg::TUID& PluginClassIdBytes() {
  static const Steinberg::TUID kId = {'\xF2', '\xAE', '\xE7', '\x0D', '\x00', '\xDE', '\x4F', '\x4E',
                                      'T',    'e',    's',    'y',    'O',    'r',    'v',    'n'};
  return kId;
}

}  // namespace vst3test
