#pragma once
// A program runner that starts nothing: it records every argument vector and answers with
// the results the test queued, or "not started" for the programs the test marks missing.
#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "ProgramRunner.h"

namespace orveltest {

inline iplug::ProgramResult Exited(int exitCode, std::string output = "") {
  iplug::ProgramResult result;
  result.outcome = iplug::ProgramResult::kExited;
  result.exitCode = exitCode;
  result.output = std::move(output);
  return result;
}

class ScriptedProgramRunner : public iplug::IProgramRunner {
 public:
  iplug::ProgramResult Run(const std::vector<std::string>& argv) override {
    calls.push_back(argv);
    if (argv.empty() || missing.count(argv[0]) != 0) {
      iplug::ProgramResult notStarted;
      notStarted.error = ENOENT;
      return notStarted;
    }
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected run of " << argv[0];
      return Exited(1);
    }
    iplug::ProgramResult answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::vector<std::vector<std::string>> calls;
  std::deque<iplug::ProgramResult> answers;
  std::set<std::string> missing;
};

}  // namespace orveltest
