#include "SVGMarkup.h"

#include <cctype>
#include <cmath>

#include "NumberText.h"

namespace iplug::igraphics::svg {
namespace {

bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' || c == ':' || c == '.';
}

void SkipSpaces(std::string_view& text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
}

// Skips past the first occurrence of terminator; false when there is none.
bool SkipPast(std::string_view& text, std::string_view terminator) {
  const std::size_t at = text.find(terminator);
  if (at == std::string_view::npos) return false;
  text.remove_prefix(at + terminator.size());
  return true;
}

// Reads the attributes of a start tag up to and including its '>' into tag.
bool ReadAttributes(std::string_view& text, Tag& tag) {
  for (;;) {
    SkipSpaces(text);
    if (text.empty()) return false;
    if (text.front() == '>') {
      text.remove_prefix(1);
      return true;
    }
    if (text.starts_with("/>")) {
      text.remove_prefix(2);
      return true;
    }
    std::size_t n = 0;
    while (n < text.size() && IsNameChar(text[n])) ++n;
    if (n == 0) return false;
    const std::string_view name = text.substr(0, n);
    text.remove_prefix(n);
    SkipSpaces(text);
    if (text.empty() || text.front() != '=') return false;
    text.remove_prefix(1);
    SkipSpaces(text);
    if (text.empty() || (text.front() != '"' && text.front() != '\'')) return false;
    const std::size_t close = text.find(text.front(), 1);
    if (close == std::string_view::npos) return false;
    tag.attributes.emplace_back(name, text.substr(1, close - 1));
    text.remove_prefix(close + 1);
  }
}

}  // namespace

std::optional<std::string_view> Tag::Get(std::string_view attributeName) const {
  for (const auto& [key, value] : attributes)
    if (key == attributeName) return value;
  return std::nullopt;
}

std::optional<std::vector<Tag>> StartTags(std::string_view text) {
  std::vector<Tag> tags;
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<')) {
    text.remove_prefix(at);
    const struct {
      std::string_view opening, closing;
    } skipped[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}, {"<!", ">"}, {"</", ">"}};
    bool wasSkipped = false;
    for (const auto& kind : skipped) {
      if (!text.starts_with(kind.opening)) continue;
      text.remove_prefix(kind.opening.size());
      if (!SkipPast(text, kind.closing)) return std::nullopt;
      wasSkipped = true;
      break;
    }
    if (wasSkipped) continue;
    text.remove_prefix(1);
    std::size_t n = 0;
    while (n < text.size() && IsNameChar(text[n])) ++n;
    if (n == 0) return std::nullopt;
    Tag tag;
    tag.name = text.substr(0, n);
    text.remove_prefix(n);
    if (!text.empty() && !IsSpace(text.front()) && text.front() != '>' && text.front() != '/') return std::nullopt;
    if (!ReadAttributes(text, tag)) return std::nullopt;
    tags.push_back(std::move(tag));
  }
  return tags;
}

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::optional<float> Number(std::string_view& text) {
  std::string_view rest = text;
  SkipSpaces(rest);
  if (!rest.empty() && rest.front() == ',') {
    rest.remove_prefix(1);
    SkipSpaces(rest);
  }
  const NumberRead number = ReadFiniteDecimal(rest);
  const float value = static_cast<float>(number.value);
  if (number.length == 0 || !std::isfinite(value)) return std::nullopt;
  text = rest.substr(number.length);
  return value;
}

bool AtEnd(std::string_view text) {
  SkipSpaces(text);
  return text.empty();
}

}  // namespace iplug::igraphics::svg
