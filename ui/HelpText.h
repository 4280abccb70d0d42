#pragma once
// The help overlay's text, Czech (79 lines) and English (80 lines). A line that begins
// with a character other than a blank is a heading; every other line, the empty ones
// included, is body text. User-interface thread.
#include <span>

namespace orvelui {

// The maker's copyright notice, the same in both languages.
inline constexpr const char* kCopyrightNotice = "Copyright (c) 2026 Tessary";

// The lines of the current language.
std::span<const char* const> HelpLines();

inline bool IsHelpHeading(const char* line) { return line[0] != '\0' && line[0] != ' '; }

}  // namespace orvelui
