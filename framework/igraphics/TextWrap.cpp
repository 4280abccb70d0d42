#include "TextWrap.h"

namespace iplug::igraphics {

std::vector<std::string> WrapText(std::string_view text, float maxWidth,
                                  const std::function<float(const std::string& line)>& measure) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = text.find_first_not_of(' ', pos);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(text.find(' ', start), text.size());
    const std::string_view word = text.substr(start, end - start);
    pos = end;
    std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
    if (line.empty() || measure(candidate) <= maxWidth) {
      line = std::move(candidate);
    } else {
      lines.push_back(std::move(line));
      line = std::string(word);
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace iplug::igraphics
