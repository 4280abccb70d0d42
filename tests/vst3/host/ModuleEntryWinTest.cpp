// The Windows module as Windows sees it: InitDll and ExitDll count loads, and its resources
// are the version block, the manifest and the editor's two fonts.
#include <string>
#include <vector>

#include "FileContents.h"
#include "HostFixture.h"

#include "Win32Api.h"

namespace vst3test {
namespace {

using Module = HostFixture;

TEST_F(Module, InitDllAndExitDllCountEntriesAndExits) {
  using Hook = bool (*)();
  auto* initDll = reinterpret_cast<Hook>(module.Symbol("InitDll"));
  auto* exitDll = reinterpret_cast<Hook>(module.Symbol("ExitDll"));
  ASSERT_TRUE(initDll && exitDll);
  EXPECT_EQ(module.Symbol("ModuleEntry"), nullptr);  // Linux's hooks are not exported here
  EXPECT_EQ(module.Symbol("ModuleExit"), nullptr);
  // The fixture has entered once.
  EXPECT_TRUE(initDll());
  EXPECT_TRUE(exitDll());
  EXPECT_TRUE(exitDll());
  EXPECT_FALSE(exitDll());  // an exit without a matching entry
  EXPECT_TRUE(initDll());   // for the fixture's exit
}

TEST_F(Module, ExportsItsEntryPointsByTheirOrdinalsToo) {
  const auto handle = static_cast<HMODULE>(module.Handle());
  const struct {
    const char* name;
    WORD ordinal;
  } table[] = {{"ExitDll", 1}, {"GetPluginFactory", 2}, {"InitDll", 3}};
  for (const auto& entry : table) {
    SCOPED_TRACE(entry.name);
    const FARPROC byName = ::GetProcAddress(handle, entry.name);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(::GetProcAddress(handle, MAKEINTRESOURCEA(entry.ordinal)), byName);
  }
}

// A text of the version block's string table "040904b0".
std::wstring VersionText(const std::vector<BYTE>& block, const wchar_t* key) {
  void* value = nullptr;
  UINT length = 0;
  const std::wstring path = std::wstring(L"\\StringFileInfo\\040904b0\\") + key;
  if (!::VerQueryValueW(block.data(), path.c_str(), &value, &length) || !value) return L"<none>";
  return std::wstring(static_cast<const wchar_t*>(value));
}

TEST_F(Module, TheVersionBlockIsTheDeliverablesAndMatchesTheClassVersion) {
  wchar_t path[MAX_PATH] = {};
  ASSERT_GT(::GetModuleFileNameW(static_cast<HMODULE>(module.Handle()), path, MAX_PATH), 0u);
  const DWORD size = ::GetFileVersionInfoSizeW(path, nullptr);
  ASSERT_GT(size, 0u);
  std::vector<BYTE> block(size);
  ASSERT_TRUE(::GetFileVersionInfoW(path, 0, size, block.data()));

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileVersionMS, (1u << 16) | 0u);
  EXPECT_EQ(fixed->dwFileVersionLS, (7u << 16) | 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
  EXPECT_EQ(fixed->dwFileFlags, 0u);
  EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
  EXPECT_EQ(fixed->dwFileSubtype, 0u);

  DWORD* translation = nullptr;
  ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                               &length));
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(LOWORD(*translation), 0x0409);
  EXPECT_EQ(HIWORD(*translation), 1200);

  Steinberg::FUnknownPtr<Steinberg::IPluginFactory2> factory2(factory);
  ASSERT_TRUE(factory2);
  Steinberg::PClassInfo2 info;
  ASSERT_EQ(factory2->getClassInfo2(0, &info), Steinberg::kResultOk);
  const std::string classVersion(info.version);
  const struct {
    const wchar_t* key;
    std::wstring text;
  } texts[] = {
      {L"FileVersion", std::wstring(classVersion.begin(), classVersion.end())},
      {L"ProductVersion", std::wstring(classVersion.begin(), classVersion.end())},
      {L"FileDescription", L"Orvel Normalizer"},
      {L"InternalName", L"OrvelNormalizer"},
      {L"ProductName", L"Orvel Normalizer"},
      {L"CompanyName", L"Tessary"},
      {L"LegalCopyright", L"Copyright (c) 2026 Tessary"},
      {L"LegalTrademarks",
       L"VST is a trademark of Steinberg Media Technologies GmbH, Audio Unit is a trademark of Apple, Inc."},
  };
  for (const auto& entry : texts) EXPECT_EQ(VersionText(block, entry.key), entry.text) << std::string(entry.key, entry.key + 3);
  EXPECT_EQ(classVersion, "1.0.7");
}

// The bytes of a resource of the module; empty when there is none.
std::string Resource(HMODULE module, const wchar_t* name, const wchar_t* type) {
  const HRSRC found = ::FindResourceW(module, name, type);
  const HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
  const char* data = loaded ? static_cast<const char*>(::LockResource(loaded)) : nullptr;
  return data ? std::string(data, ::SizeofResource(module, found)) : std::string();
}

TEST_F(Module, CarriesItsManifestAndTheEditorsFontsAsResources) {
  const auto handle = static_cast<HMODULE>(module.Handle());
  const std::string manifest = Resource(handle, MAKEINTRESOURCEW(2), MAKEINTRESOURCEW(24));  // RT_MANIFEST
  EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"), std::string::npos)
      << manifest;
  for (const auto& [name, file] : {std::pair{L"ROBOTO-REGULAR.TTF", "Roboto-Regular.ttf"},
                                   std::pair{L"ROBOTO-BOLD.TTF", "Roboto-Bold.ttf"}}) {
    SCOPED_TRACE(file);
    const std::string bytes = orveltest::ReadAll(std::string(ORVEL_FONT_DIR) + "/" + file);
    ASSERT_FALSE(bytes.empty());
    EXPECT_TRUE(Resource(handle, name, L"TTF") == bytes);
  }
}

}  // namespace
}  // namespace vst3test
