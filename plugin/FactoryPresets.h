#pragma once
// The 14 factory presets for delivery standards, their four groups in the PRESET menu and
// the menu's item tags. Constant tables, read on the user-interface thread. Loudness in LUFS,
// ceiling in dBTP, speeds in ms.
#include <array>
#include <cstdint>

#include "OrvelNormalizer.h"
#include "UIText.h"

struct FactoryPreset {
  const char* name;  // null where the name is an interface text (FactoryPresetName)
  PendingPreset values;
};

constexpr int kNumFactoryPresets = 14;

// Every name has two blanks before its parenthesis. A row's index is its menu item's tag.
inline constexpr std::array<FactoryPreset, kNumFactoryPresets> kFactoryPresets = {{
    {"Spotify  (-14)", {-14.0f, -1.0f, 1000.0f, 150.0f}},
    {"Spotify Loud  (-11)", {-11.0f, -1.0f, 1000.0f, 150.0f}},
    {"Apple Music  (-16)", {-16.0f, -1.0f, 1000.0f, 150.0f}},
    {"YouTube  (-14)", {-14.0f, -1.0f, 1000.0f, 150.0f}},
    {"Amazon Music  (-14)", {-14.0f, -1.0f, 1000.0f, 150.0f}},
    {"Tidal  (-14)", {-14.0f, -1.0f, 1000.0f, 150.0f}},
    {"Deezer  (-15)", {-15.0f, -1.0f, 1000.0f, 150.0f}},
    {"EBU R128  (-23)", {-23.0f, -1.0f, 1500.0f, 250.0f}},
    {"ATSC A/85  (-24)", {-24.0f, -2.0f, 1500.0f, 250.0f}},
    {"TR-B32  (-24)", {-24.0f, -1.0f, 1500.0f, 250.0f}},
    {"Podcast  (-16)", {-16.0f, -1.0f, 1200.0f, 120.0f}},
    {nullptr, {-19.0f, -1.0f, 1200.0f, 120.0f}},  // orvelui::kTextPresetSpeech
    {nullptr, {-8.0f, -1.0f, 500.0f, 50.0f}},     // orvelui::kTextPresetClubMax
    {nullptr, {-6.0f, -0.3f, 300.0f, 30.0f}},     // orvelui::kTextPresetMaxedOut
}};

// One submenu of the PRESET menu: its label and its rows.
struct PresetGroup {
  orvelui::EUIText label;
  std::int32_t first;
  std::int32_t count;
};

inline constexpr std::array<PresetGroup, 4> kPresetGroups = {{
    {orvelui::kTextGroupStreaming, 0, 7},
    {orvelui::kTextGroupBroadcast, 7, 3},
    {orvelui::kTextGroupPodcast, 10, 2},
    {orvelui::kTextGroupClub, 12, 2},
}};

constexpr int kMenuTagSavePreset = 1000;
constexpr int kMenuTagLoadPreset = 1001;
constexpr int kMenuTagSeparator = -1;

// The menu text of a row in the current language; "" outside 0..13.
const char* FactoryPresetName(int row);
