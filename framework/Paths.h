#pragma once
// Per-user folders of the platform. User-interface thread (they read the environment).
// On Windows the environment's %LOCALAPPDATA% and %USERPROFILE% when they name absolute
// folders, else the system's local application-data and profile folders.
#include <filesystem>
#include <string_view>

namespace iplug {

// The folder of an application's per-user settings files:
// ${XDG_CONFIG_HOME:-$HOME/.config}/<appName> (%LOCALAPPDATA%\<appName> on Windows). A
// relative or empty XDG_CONFIG_HOME is ignored. Empty when neither gives an absolute folder.
std::filesystem::path INIPath(std::string_view appName);

// The user's profile folder, $HOME (%USERPROFILE% on Windows). Empty when HOME is not an
// absolute path.
std::filesystem::path UserHomePath();

}  // namespace iplug
