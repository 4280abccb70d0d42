// The program's entry on Windows: per-monitor DPI awareness before any window (the message
// boxes of a second start or of the audio start too), the wide command line split as Windows
// splits it (a quoted path with blanks is one argument) and turned into UTF-8 once, then the
// run in its order (ProgramRun.h).
#include <string>
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "DpiAwareness.h"
#include "ProgramStepsWin.h"
#include "WideText.h"

#include <shellapi.h>  // after windows.h

namespace {

std::vector<std::string> Arguments() {
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; wide && i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
  if (wide) ::LocalFree(wide);
  return arguments;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  BecomePerMonitorDpiAware();
  const std::vector<std::string> arguments = Arguments();
  const std::vector<std::string_view> views(arguments.begin(), arguments.end());
  ProgramSteps steps;
  return RunProgram(steps, ParseCommandLine(views));
}
