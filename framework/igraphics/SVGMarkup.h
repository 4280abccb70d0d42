#pragma once
// The markup layer of the SVG reader: start tags with their attributes in document order,
// and numbers as SVG writes them. Internal to SVGDocument::Parse. Any thread.
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace iplug::igraphics::svg {

struct Tag {
  std::string_view name;
  std::vector<std::pair<std::string_view, std::string_view>> attributes;  // name, value without quotes

  // The value of the attribute; nothing when the tag lacks it.
  std::optional<std::string_view> Get(std::string_view attributeName) const;
};

// Every start tag (self-closing or not) in document order; comments, CDATA sections,
// declarations, processing instructions, end tags and text are skipped. Nothing when a
// tag, comment or attribute is not terminated.
std::optional<std::vector<Tag>> StartTags(std::string_view text);

bool IsSpace(char c);
// Skips blanks and at most one comma, then reads a decimal number (ReadFiniteDecimal: sign,
// digits, fraction, exponent; one too small for a float reads as 0), advancing text past it.
// Nothing, with text unchanged, when none is there or it is beyond the range of a float.
std::optional<float> Number(std::string_view& text);
// Whether only blanks are left.
bool AtEnd(std::string_view text);

}  // namespace iplug::igraphics::svg
