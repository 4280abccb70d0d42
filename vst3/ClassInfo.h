#pragma once
// The one class this module offers and how a host sees it: the class ID, the factory
// information and the class information, derived from the plug-in's configuration where
// it says the same thing. Any thread; the class information is built once per process.
#include <array>
#include <cstdint>

#include "pluginterfaces/base/ipluginbase.h"

namespace orvelvst3 {

// The class ID's first two words; the last two are the configuration's manufacturer and
// plug-in codes.
inline constexpr std::uint32_t kClassIdWord1 = 0xF2AEE70D;
inline constexpr std::uint32_t kClassIdWord2 = 0x00DE4F4E;

// The four words of the class ID.
std::array<std::uint32_t, 4> PluginClassIdWords();
// Its 16 bytes, in the SDK's layout for this platform.
const Steinberg::TUID& PluginClassId();

const Steinberg::PFactoryInfo& FactoryInfo();
const Steinberg::PClassInfo2& ClassInfo2();

}  // namespace orvelvst3
