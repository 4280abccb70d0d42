#include <shlobj.h>

#include <string>

#include "PathText.h"
#include "Paths.h"
#include "Win32Api.h"

namespace iplug {
namespace {

// The environment variable's value when it names an absolute path, else empty.
std::filesystem::path AbsoluteFromEnvironment(const wchar_t* name) {
  std::wstring value(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    if (length == 0) return {};
    if (length < value.size()) {
      value.resize(length);
      break;
    }
    value.resize(length);  // the size asked for, with the terminating null
  }
  std::filesystem::path path(value);
  return path.is_absolute() ? path : std::filesystem::path();
}

// The user's known folder; empty when the system has none.
std::filesystem::path KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR folder = nullptr;
  std::filesystem::path path;
  if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &folder))) path = folder;
  ::CoTaskMemFree(folder);
  return path;
}

// The variable's folder, else the system's known folder.
std::filesystem::path UserFolder(const wchar_t* variable, REFKNOWNFOLDERID id) {
  std::filesystem::path folder = AbsoluteFromEnvironment(variable);
  return folder.empty() ? KnownFolder(id) : folder;
}

}  // namespace

std::filesystem::path INIPath(std::string_view appName) {
  const std::filesystem::path base = UserFolder(L"LOCALAPPDATA", FOLDERID_LocalAppData);
  if (base.empty()) return {};
  return base / PathFromUtf8(appName);
}

std::filesystem::path UserHomePath() { return UserFolder(L"USERPROFILE", FOLDERID_Profile); }

}  // namespace iplug
