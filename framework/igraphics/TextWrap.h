#pragma once
// Breaks a text into lines no wider than a width, at blanks; a word wider than the width
// gets a line of its own. Used for tooltips. Any thread.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace iplug::igraphics {

// measure gives the width of a line in units.
std::vector<std::string> WrapText(std::string_view text, float maxWidth,
                                  const std::function<float(const std::string& line)>& measure);

}  // namespace iplug::igraphics
