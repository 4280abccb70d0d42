#include "Win32Window.h"

namespace iplug {

HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

bool RegisterWindowClass(const wchar_t* name, WNDPROC procedure, UINT style) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = style;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = ThisModule();
  windowClass.hCursor = ArrowCursor();
  windowClass.lpszClassName = name;
  return ::RegisterClassExW(&windowClass) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HCURSOR ArrowCursor() { return ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)); }

void DestroyClassWindow(HWND window, const wchar_t* className) {
  if (window) ::DestroyWindow(window);
  ::UnregisterClassW(className, ThisModule());  // refused while another window of the class lives
}

float DpiScaleOf(HWND window) {
  using DpiForWindow = UINT(WINAPI*)(HWND);
  // Through a function type without parameters, which any function pointer may be cast to.
  static const auto dpiForWindow = reinterpret_cast<DpiForWindow>(
      reinterpret_cast<void (*)()>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  UINT dpi = window && dpiForWindow ? dpiForWindow(window) : 0;
  if (dpi == 0) {
    if (const HDC screen = ::GetDC(nullptr)) {
      dpi = static_cast<UINT>(::GetDeviceCaps(screen, LOGPIXELSX));
      ::ReleaseDC(nullptr, screen);
    }
  }
  return dpi > 0 ? static_cast<float>(dpi) / 96.0f : 1.0f;
}

}  // namespace iplug
