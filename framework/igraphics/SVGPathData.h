#pragma once
// The reader of SVG path data (a path element's d attribute): the commands M, L, H, V, C,
// Q and Z, absolute (upper case) and relative (lower case), with implicit repetition, into
// absolute SVGCommands. Internal to SVGDocument::Parse. Any thread.
#include <optional>
#include <string_view>
#include <vector>

#include "ISVG.h"

namespace iplug::igraphics::svg {

// Nothing when the data are malformed: another command (S, T, A ...), a missing or extra
// number, or data that do not start with a move. Empty data give an empty path.
std::optional<std::vector<SVGCommand>> ParsePathData(std::string_view d);

}  // namespace iplug::igraphics::svg
