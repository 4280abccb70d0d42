/*
 * Runs ParseCommandLine over a table of argument lists and the options each should yield. Only the
 * exact, case-sensitive spellings --no-io and --screenshot count, with no "=value" forms. The
 * argument after --screenshot is taken as the path even when it looks like an option, and a later
 * path replaces an earlier one. Everything else is skipped.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"

namespace {

struct CommandLineCase {
  std::vector<std::string_view> arguments;
  CommandLineOptions expected;
};

TEST(CommandLine, OptionsAreExactAndCaseSensitiveALaterPathWinsAndEverythingElseIsIgnored) {
  const CommandLineCase cases[] = {
      {{}, {}},
      {{"--no-io"}, {"", true}},
      {{"--screenshot", "shot.png"}, {"shot.png", false}},
      {{"--screenshot"}, {"", false}},  // no path follows: no screenshot
      {{"--screenshot", "a.png", "--screenshot", "b.png"}, {"b.png", false}},
      {{"--screenshot", "--no-io"}, {"--no-io", false}},                              // the path is never an option
      {{"--screenshot", "/tmp/my shots/a b.png"}, {"/tmp/my shots/a b.png", false}},  // one argument, blanks and all
      {{"--NO-IO", "--Screenshot", "x.png", "-no-io", "--no-io=1", "--screenshot=x.png"}, {}},
      {{"stray", "--no-io", "words", "--screenshot", "c.png", "after"}, {"c.png", true}},
      {{"--screenshot", "", "d.png"}, {"d.png", false}},  // an empty argument counts as absent
  };
  for (const CommandLineCase& c : cases) {
    std::string shown;
    // Each failure prints the arguments in brackets, so empty arguments and paths with blanks stay
    // visible in the message.
    for (std::string_view argument : c.arguments) shown += "[" + std::string(argument) + "]";
    EXPECT_EQ(ParseCommandLine(c.arguments), c.expected) << shown;
  }
}

}  // namespace
