/*
 * Tests SingleInstanceLock: where its default lock path is chosen, that only one holder takes the
 * lock at a time, and that a link, a folder or a missing parent in the lock's place is refused.
 * Each test runs inside a TempHome, and the first test reads the runtime and temporary folders
 * from the environment as that TempHome leaves it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "SingleInstance.h"
#include "TempHome.h"

namespace {

namespace fs = std::filesystem;

TEST(SingleInstance, TheLockLivesInTheRuntimeFolderElseTheTemporaryFolderElseTmp) {
  orveltest::TempHome home;
  const fs::path runtime = std::getenv("XDG_RUNTIME_DIR");
  const fs::path tmp = std::getenv("TMPDIR");
  EXPECT_EQ(SingleInstanceLock::DefaultPath(), runtime / "OrvelNormalizer.lock");
  // Each unusable value (empty, relative or a folder that does not exist) falls back to TMPDIR.
  for (const char* unusable : {"", "relative/folder", "/no/such/folder"}) {
    ::setenv("XDG_RUNTIME_DIR", unusable, 1);
    EXPECT_EQ(SingleInstanceLock::DefaultPath(), tmp / "OrvelNormalizer.lock") << unusable;
  }
  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(SingleInstanceLock::DefaultPath(), tmp / "OrvelNormalizer.lock");
  ::unsetenv("TMPDIR");
  EXPECT_EQ(SingleInstanceLock::DefaultPath(), fs::path("/tmp/OrvelNormalizer.lock"));
}

TEST(SingleInstance, OneHolderAtATimeAndTheLockIsFreeOnceItsHolderIsGone) {
  orveltest::TempHome home;
  const fs::path path = home.Root() / "OrvelNormalizer.lock";
  std::optional<SingleInstanceLock> first(std::in_place, path);
  EXPECT_EQ(first->State(), SingleInstanceLock::kHeld);
  // While the first lock lives, a second lock on the same path reports kHeldByOther.
  EXPECT_EQ(SingleInstanceLock(path).State(), SingleInstanceLock::kHeldByOther);
  first.reset();
  EXPECT_TRUE(fs::exists(path));  // kept: a removed file would let a second lock be taken
  EXPECT_EQ(SingleInstanceLock(path).State(), SingleInstanceLock::kHeld);
}

TEST(SingleInstance, ALinkOrAFolderInThePlaceOfTheLockIsNeverFollowedOrHeld) {
  orveltest::TempHome home;
  const fs::path target = home.Root() / "elsewhere";
  const fs::path link = home.Root() / "link.lock";
  fs::create_symlink(target, link);
  EXPECT_EQ(SingleInstanceLock(link).State(), SingleInstanceLock::kUnavailable);
  // The link's target was never created, so the lock did not open a file through the link.
  EXPECT_FALSE(fs::exists(target));
  fs::create_directory(home.Root() / "folder.lock");
  EXPECT_EQ(SingleInstanceLock(home.Root() / "folder.lock").State(), SingleInstanceLock::kUnavailable);
  // A missing parent folder is not created either.
  EXPECT_EQ(SingleInstanceLock(home.Root() / "missing" / "a.lock").State(), SingleInstanceLock::kUnavailable);
}

}  // namespace
