#pragma once
// Number text for stored files, the same under every process locale: a point as the decimal
// separator whatever LC_NUMERIC says. Any thread.
#include <string>

namespace iplug {

// What strtod reads in the "C" locale: leading white space skipped, as much of a number as
// can be read (decimal or hexadecimal, inf, nan), 0 when nothing can; out-of-range values
// become plus or minus infinity or a value near 0. text must not be null.
double ParseNumberC(const char* text) noexcept;

// value in fixed-point notation with the given number of decimals (0 to 20), as printf's "%.*f"
// writes it in the "C" locale (rounded to nearest, "-" for negative values including -0).
std::string FormatFixedC(double value, int decimals);

}  // namespace iplug
