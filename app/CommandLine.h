#pragma once
// The standalone program's command line: "--screenshot PATH" saves the window as a PNG file
// at PATH half a second after it opens and ends the program (no audio or MIDI), "--no-io"
// runs without audio and MIDI. Options are case-sensitive; a later "--screenshot" replaces
// an earlier path; every other argument is ignored. The arguments arrive split, so a path
// with blanks is one argument. A pure function; any thread.
#include <span>
#include <string>
#include <string_view>

struct CommandLineOptions {
  std::string screenshotPath;  // empty: no screenshot
  bool noIo = false;           // as given; a screenshot path implies it as well

  bool operator==(const CommandLineOptions&) const = default;
};

// The arguments after the program's name. The argument after "--screenshot" is its path,
// never an option of its own; "--screenshot" as the last argument has no path. Empty
// arguments count as absent.
CommandLineOptions ParseCommandLine(std::span<const std::string_view> arguments);
