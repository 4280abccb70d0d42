#pragma once
// Parameter values as a host shows and types them. User-interface thread (any thread may
// call; both allocate). Values are normalised 0..1; texts are UTF-8.
#include <optional>
#include <string>
#include <string_view>

#include "IParam.h"

namespace iplug {

// On/off and list parameters: the value text. Continuous parameters: the plain value with
// as many decimals as the step has, then the label (after a space, unless the label
// starts with a punctuation character, as ":1" does). Independent of the C locale.
std::string DisplayText(const IParam& param, double normalized);

// The normalised value a typed text stands for: a value text of an on/off or list
// parameter (any letter case), or a decimal number in plain units (ReadFiniteDecimal, as the
// editor's value prompt reads it), optionally followed by the label. Numbers outside the
// parameter's range are clamped; anything else gives nothing.
std::optional<double> ParseDisplayText(const IParam& param, std::string_view text);

}  // namespace iplug
