/*
 * Scans the arguments once, left to right, after dropping empty ones.
 */
#include "CommandLine.h"

#include <algorithm>
#include <vector>

CommandLineOptions ParseCommandLine(std::span<const std::string_view> arguments) {
  std::vector<std::string_view> tokens;
  std::ranges::copy_if(arguments, std::back_inserter(tokens), [](std::string_view token) { return !token.empty(); });
  CommandLineOptions options;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i] == "--screenshot") {
      // The next argument is consumed as the path, so "--screenshot --no-io" takes "--no-io" as
      // the screenshot path.
      if (i + 1 < tokens.size()) options.screenshotPath = tokens[++i];
    } else if (tokens[i] == "--no-io") {
      options.noIo = true;
    }
  }
  return options;
}
