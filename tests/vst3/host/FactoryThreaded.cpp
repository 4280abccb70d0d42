// Factories handed out and released from several threads at once: a factory whose last
// reference is going is never handed out again (AddressSanitizer or ThreadSanitizer report
// it when it is).
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Vst3Module.h"

namespace vst3test {
namespace {

TEST(FactoryThreads, HandOutAndReleaseTheFactoryConcurrently) {
  Vst3Module module(ORVEL_VST3_MODULE);
  ASSERT_TRUE(module.Loaded());
  std::vector<std::thread> threads;
  std::vector<int> classes(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&module, &classes, t] {
      for (int i = 0; i < 2000; ++i) {
        Steinberg::IPluginFactory* factory = module.Factory();
        classes[static_cast<std::size_t>(t)] += factory->countClasses();
        factory->release();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int count : classes) EXPECT_EQ(count, 2000);
}

}  // namespace
}  // namespace vst3test
