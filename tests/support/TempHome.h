#pragma once
// Points HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR and TMPDIR (on Windows USERPROFILE,
// LOCALAPPDATA, TMP and TEMP) at subfolders of a fresh temporary folder for the lifetime of
// the object, then restores them and removes the folder. Home() is the user's profile,
// ConfigHome() holds the applications' settings folders. For tests that touch files;
// construct it before starting any thread.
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
  // Points the settings folders' variable (XDG_CONFIG_HOME, LOCALAPPDATA) elsewhere, or
  // unsets it, until the object restores it.
  void SetConfigHome(const std::filesystem::path& folder);
  void UnsetConfigHome();
  // Where settings folders go without the variable: $HOME/.config; empty on Windows, where
  // the system names a folder of its own, outside the temporary home.
  std::filesystem::path ConfigFallback() const;

 private:
  struct SavedVariable {
    const char* name;
    std::optional<std::string> value;
  };
  std::filesystem::path mRoot;
  SavedVariable mSaved[4];
};

}  // namespace orveltest
