#pragma once
// A program runner that starts nothing: it records every argument vector, reports "not
// started" for the programs the test marks missing, and otherwise keeps the one program
// "running" until the test ends it with a result, as the loop would report it. Programs
// let go of while running count as killed.
#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <utility>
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
  iplug::ProgramStart Start(const std::vector<std::string>& argv, iplug::ProgramCompletion onEnded) override {
    calls.push_back(argv);
    if (argv.empty() || missing.count(argv[0]) != 0) return {nullptr, ENOENT};
    if (mRunning) ADD_FAILURE() << "a second program started while one runs";
    auto program = std::make_unique<Program>(*this);
    mRunning = program.get();
    mOnEnded = std::move(onEnded);
    return {std::move(program), 0};
  }

  bool Running() const { return mRunning != nullptr; }
  // Ends the running program with result: its completion runs.
  void End(iplug::ProgramResult result) {
    if (!mRunning) {
      ADD_FAILURE() << "no program runs";
      return;
    }
    mRunning->mEnded = true;
    mRunning = nullptr;
    const iplug::ProgramCompletion onEnded = std::move(mOnEnded);
    onEnded(std::move(result));
  }
  // Ends the running programs one after another with the queued answers, until none runs
  // or no answer is left.
  void Play() {
    while (mRunning && !answers.empty()) {
      iplug::ProgramResult answer = std::move(answers.front());
      answers.pop_front();
      End(std::move(answer));
    }
  }

  std::vector<std::vector<std::string>> calls;
  std::deque<iplug::ProgramResult> answers;  // for Play
  std::set<std::string> missing;
  int killed = 0;

 private:
  class Program : public iplug::IRunningProgram {
   public:
    explicit Program(ScriptedProgramRunner& runner) : mRunner(runner) {}
    ~Program() override {
      if (mEnded) return;
      ++mRunner.killed;
      mRunner.mRunning = nullptr;
      mRunner.mOnEnded = nullptr;
    }
    bool mEnded = false;

   private:
    ScriptedProgramRunner& mRunner;
  };

  Program* mRunning = nullptr;
  iplug::ProgramCompletion mOnEnded;
};

}  // namespace orveltest
