// On Windows the table names the fonts without their bytes: those are resources of type
// "TTF" of the module that holds this code (the plug-in's DLL, or a program), under the
// file name in capitals (Fonts.rc.in).
#include <string>

#include "EmbeddedFiles.h"

#include <windows.h>

namespace iplug {

namespace {

// The bytes of the module's "TTF" resource of that name (Windows ignores the case of
// resource names); empty when there is none.
std::span<const unsigned char> FindFontResource(std::string_view fileName) {
  HMODULE module = nullptr;
  if (!::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&FindFontResource), &module))
    return {};
  const std::wstring name(fileName.begin(), fileName.end());  // the table's names are ASCII
  const HRSRC found = ::FindResourceW(module, name.c_str(), L"TTF");
  const HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
  const void* data = loaded ? ::LockResource(loaded) : nullptr;
  if (!data) return {};
  return {static_cast<const unsigned char*>(data), ::SizeofResource(module, found)};
}

}  // namespace

std::span<const unsigned char> FindEmbeddedFile(std::string_view fileName) noexcept {
  for (std::size_t i = 0; i < kNumEmbeddedFiles; ++i) {
    const EmbeddedFile& file = kEmbeddedFiles[i];
    if (fileName != file.name) continue;
    if (!file.data.empty()) return file.data;
    try {
      return FindFontResource(file.name);
    } catch (...) {
      return {};  // no memory for the wide name
    }
  }
  return {};
}

}  // namespace iplug
