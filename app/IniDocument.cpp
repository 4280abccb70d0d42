/*
 * Splits the text into lines that keep their own endings, and answers each Get and Set by a fresh
 * scan: first the matching header, then the lines up to the next header. Set builds the encoded
 * line before it searches, so one string serves both replacing and inserting. Added lines end in
 * mNewLineEnd, which is taken from the first line that ends in LF.
 */
#include "IniDocument.h"

#include <algorithm>

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kLf = "\n";
constexpr std::string_view kCr = "\r";

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  // Only ASCII A to Z are folded; every other byte, UTF-8 letters included, must match exactly.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

bool IsQuote(char c) { return c == '"' || c == '\''; }
bool IsBlank(char c) { return kBlanks.find(c) != std::string_view::npos; }

bool IsEnclosed(std::string_view value) {
  // At least two characters are needed, so a lone quote is not enclosed while "''" is, as an empty
  // value.
  return value.size() >= 2 && IsQuote(value.front()) && value.back() == value.front();
}

// The name of a "[name]" line; empty when the line is no section header.
std::optional<std::string_view> SectionName(std::string_view line) {
  const std::string_view text = Trim(line);
  if (text.empty() || text.front() != '[') return std::nullopt;
  // The last ']' closes the name and any text after it is ignored: "[a]b] x" names "a]b".
  const std::size_t close = text.rfind(']');
  if (close == 0 || close == std::string_view::npos) return std::nullopt;
  return Trim(text.substr(1, close - 1));
}

// Key and raw value of a "key=value" line; empty for any other line.
std::optional<std::pair<std::string_view, std::string_view>> KeyAndValue(std::string_view line) {
  const std::size_t equals = line.find('=');
  // A header that holds '=', such as "[a=b]", stays a header and is never read as a key.
  if (equals == std::string_view::npos || SectionName(line)) return std::nullopt;
  return std::pair{Trim(line.substr(0, equals)), line.substr(equals + 1)};
}

std::string EncodeValue(std::string_view value) {
  std::string text(value);
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = ' ';
  }
  // Control characters become blanks, so "x\ny" stays one line as "x y"; the added quotes keep
  // outer blanks and quotes, so "'x'" is written "\"'x'\"" and Get strips only the outer pair.
  if (!text.empty() && (IsBlank(text.front()) || IsBlank(text.back()) || IsEnclosed(text))) text = '"' + text + '"';
  return text;
}

}  // namespace

IniDocument::IniDocument(std::string_view text) {
  // All of them: a mark left on the first line would hide a section there, and Text() could not
  // give that line back (the next read would drop the mark).
  while (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
    const bool cr = line.ends_with('\r');
    if (cr) line.remove_suffix(1);
    std::string_view end;
    // A CR with no LF after it stays in the line's text, except at the very end of the text, where
    // it becomes the end so that Text gives it back.
    if (lf != std::string_view::npos) end = cr ? kCrLf : kLf;
    else if (cr) end = kCr;
    mLines.push_back({std::string(line), end});
  }
  const auto ended = std::ranges::find_if(mLines, [](const Line& line) { return line.end.ends_with('\n'); });
  // The ends view the constants above, which outlive any document; when no line ends in LF, the
  // default CR LF stays.
  if (ended != mLines.end()) mNewLineEnd = ended->end;
}

std::optional<std::size_t> IniDocument::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < mLines.size(); ++i) {
    const auto name = SectionName(mLines[i].text);
    if (name && EqualNoCase(*name, section)) return i;
  }
  return std::nullopt;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
  const auto header = FindSection(section);
  if (!header) return std::nullopt;
  // The walk stops at the next header, so keys under a later section of the same name are never
  // read.
  for (std::size_t i = *header + 1; i < mLines.size() && !SectionName(mLines[i].text); ++i) {
    const auto entry = KeyAndValue(mLines[i].text);
    if (!entry || !EqualNoCase(entry->first, key)) continue;
    std::string_view value = Trim(entry->second);
    if (IsEnclosed(value)) value = value.substr(1, value.size() - 2);
    return std::string(value);
  }
  return std::nullopt;
}

void IniDocument::EndLine(std::size_t index) {
  if (!mLines[index].end.ends_with('\n')) mLines[index].end = mNewLineEnd;
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
  std::string line = std::string(key) + '=' + EncodeValue(value);
  const auto header = FindSection(section);
  if (!header) {
    if (!mLines.empty()) EndLine(mLines.size() - 1);
    mLines.push_back({'[' + std::string(section) + ']', mNewLineEnd});
    mLines.push_back({std::move(line), mNewLineEnd});
    return;
  }
  std::size_t last = *header;  // the section's last line that is not blank
  for (std::size_t i = *header + 1; i < mLines.size() && !SectionName(mLines[i].text); ++i) {
    const auto entry = KeyAndValue(mLines[i].text);
    if (entry && EqualNoCase(entry->first, key)) {
      mLines[i].text = std::move(line);
      return;
    }
    // Blank lines that close the section stay after the new key: in "[s]\na=1\n\n[t]" the key goes
    // right after a=1.
    if (!Trim(mLines[i].text).empty()) last = i;
  }
  EndLine(last);
  // EndLine comes first, since last may be the text's final line, which has no end.
  mLines.insert(mLines.begin() + static_cast<std::ptrdiff_t>(last + 1), {std::move(line), mNewLineEnd});
}

std::string IniDocument::Text() const {
  std::string text;
  for (const Line& line : mLines) text.append(line.text).append(line.end);
  return text;
}
