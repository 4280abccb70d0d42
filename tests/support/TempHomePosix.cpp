#include "TempHome.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace orveltest {
namespace {

constexpr const char* kVariables[4] = {"HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "TMPDIR"};
constexpr const char* kFolders[4] = {"home", "config", "runtime", "tmp"};

std::filesystem::path MakeFreshFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/orvel-test-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (!::mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
  return std::filesystem::path(name.data());
}

}  // namespace

TempHome::TempHome() : mRoot(MakeFreshFolder()) {
  for (int i = 0; i < 4; ++i) {
    const char* value = std::getenv(kVariables[i]);
    mSaved[i] = {kVariables[i], value ? std::optional<std::string>(value) : std::nullopt};
    const std::filesystem::path folder = mRoot / kFolders[i];
    std::filesystem::create_directory(folder);
    ::setenv(kVariables[i], folder.c_str(), 1);
  }
}

void TempHome::SetConfigHome(const std::filesystem::path& folder) { ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1); }

void TempHome::UnsetConfigHome() { ::unsetenv("XDG_CONFIG_HOME"); }

std::filesystem::path TempHome::ConfigFallback() const { return Home() / ".config"; }

TempHome::~TempHome() {
  for (const SavedVariable& saved : mSaved) {
    if (saved.value)
      ::setenv(saved.name, saved.value->c_str(), 1);
    else
      ::unsetenv(saved.name);
  }
  std::error_code error;
  std::filesystem::remove_all(mRoot, error);
}

}  // namespace orveltest
