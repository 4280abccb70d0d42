#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "FileContents.h"
#include "OrvelNormalizer.h"
#include "StartLine.h"
#include "TempHome.h"
#include "UIText.h"

namespace {

TEST(CreationThreaded, TwoThreadsCreatingAtOnceBothGetInstancesAndTheStoredLanguage) {
  const orveltest::TempHome temp;
  std::filesystem::create_directories(temp.ConfigHome() / "OrvelNormalizer");
  ASSERT_TRUE(orveltest::WriteAll(temp.ConfigHome() / "OrvelNormalizer" / "orvel_ui.ini", "lang=en\r\n"));
  orvelui::gLang.store(orvelui::kLangCzech);

  constexpr int kPerThread = 6;
  orveltest::StartLine start(3);
  std::atomic<bool> done{false};
  std::vector<std::unique_ptr<OrvelNormalizer>> made[2];
  auto create = [&](std::vector<std::unique_ptr<OrvelNormalizer>>& into) {
    start.ArriveAndWait();
    for (int i = 0; i < kPerThread; ++i) into.push_back(CreatePluginInstance(iplug::InstanceInfo{}));
  };
  std::thread first(create, std::ref(made[0]));
  std::thread second(create, std::ref(made[1]));
  // An editor on a third thread reads texts meanwhile.
  std::thread reader([&] {
    start.ArriveAndWait();
    int reads = 0;
    while (!done.load()) reads += orvelui::UIStr(0)[0] != '\0';
    EXPECT_GT(reads, 0);
  });
  first.join();
  second.join();
  done.store(true);
  reader.join();

  for (const auto& list : made) {
    ASSERT_EQ(list.size(), static_cast<std::size_t>(kPerThread));
    for (const auto& instance : list) EXPECT_NE(instance, nullptr);
  }
  EXPECT_EQ(orvelui::gLang.load(), orvelui::kLangEnglish);
  orvelui::gLang.store(orvelui::kLangCzech);
}

}  // namespace
