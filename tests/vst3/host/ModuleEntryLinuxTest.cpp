// The Linux module's entry points: ModuleEntry and ModuleExit count with InitDll and ExitDll.
#include "HostFixture.h"

namespace vst3test {
namespace {

using Factory = HostFixture;

TEST_F(Factory, TheModuleCountsEntriesAndExitsOfBothKinds) {
  using Hook = bool (*)();
  auto* initDll = reinterpret_cast<Hook>(module.Symbol("InitDll"));
  auto* exitDll = reinterpret_cast<Hook>(module.Symbol("ExitDll"));
  auto* moduleEntry = reinterpret_cast<bool (*)(void*)>(module.Symbol("ModuleEntry"));
  auto* moduleExit = reinterpret_cast<Hook>(module.Symbol("ModuleExit"));
  ASSERT_TRUE(initDll && exitDll && moduleEntry && moduleExit);
  // The fixture has entered once.
  EXPECT_TRUE(initDll());
  EXPECT_TRUE(exitDll());
  EXPECT_TRUE(moduleExit());
  EXPECT_FALSE(exitDll());  // exits without a matching entry
  EXPECT_FALSE(moduleExit());
  // They left the count at zero: one entry is matched by one exit again.
  EXPECT_TRUE(moduleEntry(module.Handle()));
  EXPECT_TRUE(moduleExit());
  EXPECT_TRUE(moduleEntry(module.Handle()));  // for the fixture's exit
}

}  // namespace
}  // namespace vst3test
