// The svg root element's size and view box.
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "ISVG.h"

namespace iplug::igraphics {
namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The text of the svg root's start tag, up to but not including its '>'.
std::optional<std::string_view> RootTag(std::string_view text) {
  for (std::size_t at = text.find("<svg"); at != std::string_view::npos; at = text.find("<svg", at + 4)) {
    const std::size_t after = at + 4;
    if (after < text.size() && (IsSpace(text[after]) || text[after] == '>' || text[after] == '/')) {
      const std::size_t end = text.find('>', after);
      if (end == std::string_view::npos) return std::nullopt;
      return text.substr(after, end - after);
    }
  }
  return std::nullopt;
}

// The value of name="..." or name='...' in a start tag.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
  std::size_t at = 0;
  while ((at = tag.find(name, at)) != std::string_view::npos) {
    const bool startsWord = at == 0 || IsSpace(tag[at - 1]);
    std::size_t p = at + name.size();
    at = p;
    if (!startsWord) continue;
    while (p < tag.size() && IsSpace(tag[p])) ++p;
    if (p >= tag.size() || tag[p] != '=') continue;
    ++p;
    while (p < tag.size() && IsSpace(tag[p])) ++p;
    if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
    const std::size_t close = tag.find(tag[p], p + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return tag.substr(p + 1, close - p - 1);
  }
  return std::nullopt;
}

// A number at the front of text; advances text past it.
std::optional<float> Number(std::string_view& text) {
  while (!text.empty() && (IsSpace(text.front()) || text.front() == ',')) text.remove_prefix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0.0f;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

// A length in pixels; nothing for a missing, relative or unknown one.
std::optional<float> Length(std::optional<std::string_view> text, float dpi) {
  if (!text) return std::nullopt;
  std::string_view rest = *text;
  const std::optional<float> value = Number(rest);
  if (!value) return std::nullopt;
  while (!rest.empty() && IsSpace(rest.back())) rest.remove_suffix(1);
  struct Unit {
    std::string_view name;
    float pixels;
  };
  const Unit units[] = {{"", 1.0f},          {"px", 1.0f},        {"pt", dpi / 72.0f}, {"pc", dpi / 6.0f},
                        {"mm", dpi / 25.4f}, {"cm", dpi / 2.54f}, {"in", dpi}};
  for (const Unit& unit : units)
    if (rest == unit.name) return *value * unit.pixels;
  return std::nullopt;
}

}  // namespace

std::shared_ptr<const SVGDocument> SVGDocument::Parse(std::string_view text, std::string_view units, float dpi) {
  if (units != "px" || !(dpi > 0.0f)) return nullptr;
  const std::optional<std::string_view> tag = RootTag(text);
  if (!tag) return nullptr;

  auto doc = std::make_shared<SVGDocument>();
  if (std::optional<std::string_view> viewBox = Attribute(*tag, "viewBox")) {
    std::string_view rest = *viewBox;
    const std::optional<float> x = Number(rest), y = Number(rest), w = Number(rest), h = Number(rest);
    if (!x || !y || !w || !h || !(*w > 0.0f) || !(*h > 0.0f)) return nullptr;
    doc->mViewBox = IRECT(*x, *y, *x + *w, *y + *h);
  }
  const std::optional<float> width = Length(Attribute(*tag, "width"), dpi);
  const std::optional<float> height = Length(Attribute(*tag, "height"), dpi);
  doc->mWidth = width ? *width : doc->mViewBox.W();
  doc->mHeight = height ? *height : doc->mViewBox.H();
  if (!(doc->mWidth > 0.0f) || !(doc->mHeight > 0.0f)) return nullptr;
  if (doc->mViewBox.Empty()) doc->mViewBox = IRECT(0.0f, 0.0f, doc->mWidth, doc->mHeight);
  return doc;
}

}  // namespace iplug::igraphics
