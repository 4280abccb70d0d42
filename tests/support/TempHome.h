#pragma once
// Points HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR and TMPDIR at subfolders of a fresh
// temporary folder for the lifetime of the object, then restores them and removes the
// folder. For tests that touch files; construct it before starting any thread.
#include <filesystem>
#include <optional>
#include <string>

namespace orveltest {

class TempHome {
 public:
  TempHome();
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::filesystem::path& Root() const { return mRoot; }
  std::filesystem::path Home() const { return mRoot / "home"; }
  std::filesystem::path ConfigHome() const { return mRoot / "config"; }

 private:
  struct SavedVariable {
    const char* name;
    std::optional<std::string> value;
  };
  std::filesystem::path mRoot;
  SavedVariable mSaved[4];
};

}  // namespace orveltest
