#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "PluginFixture.h"

namespace {

using Creation = orveltest::PluginFixture;

TEST_F(Creation, AFailureAtAnyAllocationOfTheConstructionGivesNullAndLeaksNothing) {
  int failurePoints = 0;
  for (std::int64_t allowed = 0;; ++allowed) {
    std::unique_ptr<OrvelNormalizer> instance;
    bool failed = false;
    {
      const orveltest::AllocationFailureScope failure(allowed);
      instance = CreatePluginInstance(iplug::InstanceInfo{});
      failed = failure.Triggered();
    }
    if (!failed) {
      EXPECT_NE(instance, nullptr);
      break;
    }
    EXPECT_EQ(instance, nullptr) << "failure after " << allowed << " allocations";
    ++failurePoints;
  }
  EXPECT_GT(failurePoints, 3);  // parameters, buffers and the settings file all allocate
}

}  // namespace
