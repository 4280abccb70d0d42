// Names in settings.ini on Windows: UTF-8, or the ANSI code page of earlier builds.
#include "StoredNameText.h"

#include <windows.h>

#include <climits>

#include "DisplayText.h"

std::string StoredNameText(std::string bytes) {
  // An empty text is returned as it is. Past INT_MAX / 4 bytes, the int sizes of the conversions
  // are not used. Text that DisplayText leaves unchanged is kept as it is.
  if (bytes.empty() || bytes.size() > INT_MAX / 4 || DisplayText(bytes) == bytes) return bytes;
  const int size = static_cast<int>(bytes.size());
  // The first call, with no buffer, gives the UTF-16 length; any failure returns the bytes
  // unchanged.
  const int wideSize = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
  if (wideSize <= 0) return bytes;
  std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, wide.data(), wideSize);
  // Measured the same way: the UTF-8 size comes first, and a failure keeps the original bytes.
  const int textSize = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideSize, nullptr, 0, nullptr, nullptr);
  if (textSize <= 0) return bytes;
  std::string text(static_cast<std::size_t>(textSize), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideSize, text.data(), textSize, nullptr, nullptr);
  return text;
}
