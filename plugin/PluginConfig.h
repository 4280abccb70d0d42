#pragma once
// The plug-in's configuration, which the framework reads at construction, and the one place
// of what the editor, the standalone program and the VST3 module read of it as well: the
// editor's size and the version. Any thread.
#include <array>
#include <cstdint>

#include "Config.h"

// The editor's size in editor units; its window is this times the drawing scale in pixels.
inline constexpr int kEditorWidth = 624;
inline constexpr int kEditorHeight = 496;

// The version, packed as the framework's configuration packs it: 1.0.7.
inline constexpr std::uint32_t kPluginVersion = 0x00010007;
// Its text, "1.0.7".
inline constexpr std::array<char, 16> kPluginVersionChars = iplug::VersionText(kPluginVersion);
inline constexpr const char* kVersionText = kPluginVersionChars.data();

// The configuration every instance hands to the framework.
iplug::Config OrvelConfig();
