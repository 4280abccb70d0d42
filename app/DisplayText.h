#pragma once
// Device and port names as the user sees them. The libraries hand names over as raw bytes,
// which need not be UTF-8; a list shows them as valid UTF-8 while the program keeps
// matching and storing the bytes the device gave. Any thread.
#include <string>
#include <string_view>

// The bytes with every byte that does not begin a well-formed UTF-8 sequence (overlong
// forms, surrogates and code points above U+10FFFF included) and every NUL byte replaced by
// U+FFFD; valid UTF-8 comes back unchanged.
std::string DisplayText(std::string_view bytes);
