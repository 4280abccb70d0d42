#pragma once
// A small INI text of "[section]" lines and "key=value" lines, read and changed the way the
// platform's profile files are: sections and keys compare without regard to ASCII letter
// case, the first matching section and key count, and a value is read without the blanks
// around it and without one pair of enclosing quotes (" or '). Every other line (comments,
// blank lines, keys before the first section, keys and sections nobody asks about) is kept
// as it stands. Plain value type; any thread.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IniDocument {
 public:
  IniDocument() = default;
  // Lines end in LF or CR LF (the last one may end in neither); the UTF-8 byte-order marks
  // the text begins with (one or more) are dropped. IniDocument(Text()) holds the same lines
  // again, whatever the text was.
  explicit IniDocument(std::string_view text);

  // The key's value; empty when the section or the key is missing.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;

  // Sets the key's value, adding the key after the last line of its section, or the section
  // with the key at the end, when missing. The value is written on one line so that Get
  // returns it: each control character (CR, LF, tab...) becomes a blank, and enclosing
  // quotes are added when the value starts or ends with a blank or is itself enclosed.
  void Set(std::string_view section, std::string_view key, std::string_view value);

  // The whole text: each line with the end it came with, so that a text nobody changed comes
  // back as it was (but for the marks). A line Set adds ends as the first line of the text
  // that had an end (CR LF in a new document), and so does a last line without an end once
  // a line follows it.
  std::string Text() const;

 private:
  struct Line {
    std::string text;      // without its end
    std::string_view end;  // CR LF, LF, CR or nothing (the last two only on the last line)
  };

  // Gives the line an end when it has none, before a line is added after it.
  void EndLine(std::size_t index);

  // The line index of the section's header; empty when there is none.
  std::optional<std::size_t> FindSection(std::string_view section) const;

  std::vector<Line> mLines;
  std::string_view mNewLineEnd = "\r\n";  // what an added line ends in
};
