#pragma once
// The test host's loop on Windows, where VST3 hosts offer no run loop: the plug-in's timers
// run on the message loop of the host's user-interface thread (the test's thread), which
// the test turns (PumpMessages; FireTimers waits for the idle timer's period). What the
// plug-in leaves on the thread is seen through its module's windows: every window of a class
// that the module registered, with its timers (PluginWindows, timers.empty).
#include "Win32Api.h"

#include <chrono>
#include <vector>

#include "HostApplication.h"

namespace vst3test {

// The plug-in module's file name, as loaded.
constexpr const wchar_t* kModuleFileName = L"OrvelNormalizer.vst3";

// Dispatches this thread's messages for about ms milliseconds, as a host's message loop does
// between its own work: timers that fall due meanwhile fire.
inline void PumpMessages(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left.count()), QS_ALLINPUT);
  }
}

// Every window on this thread (top-level, message-only, and everything inside them) whose
// class the plug-in's module registered.
inline std::vector<HWND> PluginWindows() {
  const HMODULE module = ::GetModuleHandleW(kModuleFileName);
  std::vector<HWND> roots;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND window, LPARAM found) {
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&roots));
  for (HWND window = nullptr; (window = ::FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr));)
    if (::GetWindowThreadProcessId(window, nullptr) == ::GetCurrentThreadId()) roots.push_back(window);
  std::vector<HWND> all = roots;
  for (HWND root : roots)
    ::EnumChildWindows(
        root,
        [](HWND window, LPARAM found) {
          reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&all));
  std::vector<HWND> plugin;
  for (HWND window : all)
    if (module && reinterpret_cast<HMODULE>(::GetClassLongPtrW(window, GCLP_HMODULE)) == module)
      plugin.push_back(window);
  return plugin;
}

// The host context of the test host's instances: no loop of its own.
class MessageLoopHost : public HostApplication {
 public:
  // Lets the plug-in's timers that fall due within one idle period (20 ms) fire.
  void FireTimers() { PumpMessages(25); }

  // The plug-in's timers left on this thread: empty when no window of its module is left
  // (its timers live on its windows) and no timer message waits.
  struct ThreadTimers {
    bool empty() const {
      MSG message;
      return PluginWindows().empty() && !::PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE);
    }
  } timers;
};

using TestHost = MessageLoopHost;

}  // namespace vst3test
