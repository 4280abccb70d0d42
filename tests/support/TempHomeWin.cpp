#include <windows.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

#include "TempHome.h"

namespace orveltest {
namespace {

// The user's folders as Windows programs find them: profile, local application data and
// the temporary folder (GetTempPathW reads TMP, then TEMP).
constexpr const char* kVariables[4] = {"USERPROFILE", "LOCALAPPDATA", "TMP", "TEMP"};
constexpr const char* kFolders[4] = {"home", "config", "tmp", "tmp"};

std::wstring Wide(const std::string& text) {
  std::wstring wide(text.size(), L'\0');
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                           static_cast<int>(wide.size()));
  wide.resize(static_cast<std::size_t>(length));
  return wide;
}

std::string Narrow(const std::wstring& wide) {
  std::string text(4 * wide.size(), '\0');
  const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                                           static_cast<int>(text.size()), nullptr, nullptr);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

std::optional<std::string> Get(const char* name) {
  const std::wstring wideName = Wide(name);
  std::wstring value(::GetEnvironmentVariableW(wideName.c_str(), nullptr, 0), L'\0');
  if (value.empty()) return std::nullopt;
  value.resize(::GetEnvironmentVariableW(wideName.c_str(), value.data(), static_cast<DWORD>(value.size())));
  return Narrow(value);
}

// Both the process's environment and the C runtime's copy of it.
void Set(const char* name, const std::optional<std::string>& value) {
  ::_wputenv((Wide(name) + L"=" + (value ? Wide(*value) : std::wstring())).c_str());
}

std::filesystem::path MakeFreshFolder() {
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (unsigned attempt = 0; attempt < 1000; ++attempt) {
    const std::filesystem::path folder = base / ("orvel-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
                                                 std::to_string(::GetTickCount64()) + "-" + std::to_string(attempt));
    if (::CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    if (::GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  throw std::runtime_error("cannot make a temporary folder");
}

}  // namespace

TempHome::TempHome() : mRoot(MakeFreshFolder()) {
  for (int i = 0; i < 4; ++i) {
    mSaved[i] = {kVariables[i], Get(kVariables[i])};
    const std::filesystem::path folder = mRoot / kFolders[i];
    std::filesystem::create_directory(folder);
    Set(kVariables[i], Narrow(folder.native()));
  }
}

void TempHome::SetConfigHome(const std::filesystem::path& folder) { Set("LOCALAPPDATA", Narrow(folder.native())); }

void TempHome::UnsetConfigHome() { Set("LOCALAPPDATA", std::nullopt); }

std::filesystem::path TempHome::ConfigFallback() const { return {}; }

TempHome::~TempHome() {
  for (const SavedVariable& saved : mSaved) Set(saved.name, saved.value);
  std::error_code error;
  std::filesystem::remove_all(mRoot, error);
}

}  // namespace orveltest
