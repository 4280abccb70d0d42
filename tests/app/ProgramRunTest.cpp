// The program's run order, exit codes and shutdown on every way out, with steps that record
// what they are asked to do and fail where a case says.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace {

// Each step records its name through Step before acting, and Step throws once that name equals
// throwAt, so the recorded list always ends at the step that failed.
class RecordingSteps final : public IProgramSteps {
 public:
  bool otherInstance = false;
  bool noDisplay = false;
  std::string throwAt;  // the step that throws
  int loopExitCode = kExitNormal;
  std::vector<std::string> steps;
  CommandLineOptions applied;

  // Step returns true or throws, so this yields false only when otherInstance is set; a throw at
  // "lock" escapes before the flag is read.
  bool TakeSingleInstance() override { return !Step("lock") || !otherInstance; }
  void RaiseRunningInstance() override { Step("raise"); }
  // Returns false for noDisplay after recording "platform", which is why that case's list stops
  // there.
  bool StartPlatform() override { return Step("platform") && !noDisplay; }
  void CreateHost() override { Step("host"); }
  void ApplyOptions(const CommandLineOptions& options) override {
    Step("options");
    applied = options;
  }
  void InitializeHost() override { Step("initialize"); }
  void StartAudio() override { Step("audio"); }
  void OpenMainWindow() override { Step("window"); }
  int RunLoop() override {
    Step("loop");
    return loopExitCode;
  }
  // Both shutdown steps record directly instead of through Step, so they never throw and still
  // appear after any failure.
  void CloseMainWindow() noexcept override { steps.push_back("close window"); }
  void DestroyHost() noexcept override { steps.push_back("destroy host"); }

 private:
  bool Step(const std::string& name) {
    steps.push_back(name);
    if (name == throwAt) throw std::runtime_error("failed at " + name);
    return true;
  }
};

using Steps = std::vector<std::string>;

// The order a normal run must take; the failure test also builds its expected lists from prefixes
// of it.
const Steps kFullRun = {"lock",  "platform", "host", "options",      "initialize",
                        "audio", "window",   "loop", "close window", "destroy host"};

TEST(ProgramRun, StartsInOrderAndShutsTheWindowThenTheHostDown) {
  RecordingSteps steps;
  const CommandLineOptions options{"shot.png", true};
  EXPECT_EQ(RunProgram(steps, options), kExitNormal);
  EXPECT_EQ(steps.steps, kFullRun);
  EXPECT_EQ(steps.applied, options);
}

TEST(ProgramRun, TheLoopsExitCodeIsTheProgramsAScreenshotThatFailedIncluded) {
  for (const int code : {kExitNormal, kExitFailure, kExitScreenshotFailed}) {
    RecordingSteps steps;
    steps.loopExitCode = code;
    EXPECT_EQ(RunProgram(steps, {}), code);
    EXPECT_EQ(steps.steps, kFullRun);
  }
}

TEST(ProgramRun, ASecondStartRaisesTheFirstAndEndsWithoutMakingAnything) {
  RecordingSteps steps;
  steps.otherInstance = true;
  EXPECT_EQ(RunProgram(steps, {"", true}), kExitNormal);
  // No shutdown steps follow "raise": a second start never reaches the steps that would need
  // undoing.
  EXPECT_EQ(steps.steps, (Steps{"lock", "raise"}));
}

// With a screenshot path set, a second start skips raising the first and reports the path on
// stderr.
TEST(ProgramRun, ASecondStartForAScreenshotWritesNoneAndFails) {
  RecordingSteps steps;
  steps.otherInstance = true;
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(steps, {"shot.png", false}), kExitScreenshotFailed);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("shot.png"), std::string::npos);
  EXPECT_EQ(steps.steps, (Steps{"lock"}));
}

TEST(ProgramRun, WithoutADisplayNothingIsMade) {
  RecordingSteps steps;
  steps.noDisplay = true;
  EXPECT_EQ(RunProgram(steps, {}), kExitFailure);
  // No "close window" or "destroy host" here, unlike after a thrown exception.
  EXPECT_EQ(steps.steps, (Steps{"lock", "platform"}));
}

TEST(ProgramRun, AnExceptionAtAnyStepIsReportedAndEndsWithOneAfterAnOrderlyShutdown) {
  // Indices 0 to 7 cover "lock" through "loop", the steps that can throw.
  for (std::size_t failing = 0; failing < 8; ++failing) {
    RecordingSteps steps;
    steps.throwAt = kFullRun[failing];  // "host" stands for a plug-in that cannot be created
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunProgram(steps, {}), kExitFailure) << steps.throwAt;
    EXPECT_NE(testing::internal::GetCapturedStderr().find("failed at " + steps.throwAt), std::string::npos);
    // For failing 2 ("host") this keeps lock, platform, host, then appends close window and
    // destroy host; even a throw at "lock" gets both.
    Steps expected(kFullRun.begin(), kFullRun.begin() + static_cast<std::ptrdiff_t>(failing) + 1);
    expected.insert(expected.end(), {"close window", "destroy host"});
    EXPECT_EQ(steps.steps, expected) << steps.throwAt;
  }
}

}  // namespace
