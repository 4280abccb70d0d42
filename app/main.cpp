// The standalone program's entry: the command line, then the run in its order (ProgramRun.h).
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "ProgramSteps.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  ProgramSteps steps;
  return RunProgram(steps, ParseCommandLine(arguments));
}
