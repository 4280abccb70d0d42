#include "Paths.h"

#include <cstdlib>

namespace iplug {
namespace {

// The variable's value when it names an absolute path, else empty.
std::filesystem::path AbsoluteFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || value[0] != '/') return {};
  return std::filesystem::path(value);
}

}  // namespace

std::filesystem::path INIPath(std::string_view appName) {
  std::filesystem::path base = AbsoluteFromEnvironment("XDG_CONFIG_HOME");
  if (base.empty()) {
    const std::filesystem::path home = AbsoluteFromEnvironment("HOME");
    if (home.empty()) return {};
    base = home / ".config";
  }
  return base / appName;
}

std::filesystem::path UserHomePath() { return AbsoluteFromEnvironment("HOME"); }

}  // namespace iplug
