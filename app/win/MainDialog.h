#pragma once
// The program's main window: the modeless dialog IDD_MAIN with its menu (File, Help; the
// Debug entry removed, its accelerators kept) and no controls of its own, titled
// "OrvelNormalizer" (by which a second start finds it). Inside it, the plug-in's editor, a
// child window drawn with WGL, on the editor loop's timers. The window's client area is
// exactly the editor's pixels at the window's DPI (again after a move to a monitor of another
// DPI); it is centred on the primary monitor and cannot be resized.
//
// It reads the host through gStandaloneHost. Closing it (Quit, the close box or SC_CLOSE, the
// end of the screenshot timer) closes the editor, destroys the window and the host, and ends
// the loop. While one of its modal loops runs (the preferences dialog, a message box), the
// code around that loop still uses the host: a close then ends every such loop as its Cancel
// (No, OK) button would, opens no new one, and is carried out once the last has returned.
//
// User-interface thread; the dialog procedure runs every message through the loop's guard.
#include <functional>
#include <optional>
#include <string>

#include "ITimer.h"
#include "IEventSource.h"
#include "Win32Api.h"

class MessageLoop;

class MainDialog {
 public:
  // 500 ms after a "--screenshot" start opens the window, the screenshot is saved and the
  // program ends.
  static constexpr UINT_PTR kScreenshotTimerId = 1001;
  static constexpr UINT kScreenshotDelayMs = 500;

  // Opens gStandaloneHost's editor in a new window and shows it; with the host's screenshot
  // path set, starts the screenshot timer. Throws when Windows refuses the window; a failure
  // while it opens ends the loop with kExitFailure.
  MainDialog(MessageLoop& loop, iplug::ITimerFactory& timers, iplug::IEventSource& events);
  // Closes the window as Close does, when still open.
  ~MainDialog();
  MainDialog(const MainDialog&) = delete;
  MainDialog& operator=(const MainDialog&) = delete;

  // Null once closed.
  HWND Window() const { return mWindow; }
  // A command of the menu or of an accelerator.
  void Command(unsigned id);
  // Ends the loop with the exit code, then destroys the window (its editor first) and the
  // host; while a modal loop of the window runs, once the last has returned. Nothing when it
  // is closed already.
  void Close(int exitCode);
  // A message box with an OK button owned by the window; once the window is closing or
  // closed, a line on the standard error stream instead.
  void ShowMessage(const std::string& text, const std::string& caption);

 private:
  // Posted when the last modal loop has returned with a close waiting.
  static constexpr UINT kCloseAfterModal = WM_APP;

  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void OnInit();
  void OnDestroyed();
  void LimitTrackingSize(MINMAXINFO& info) const;
  // The editor in the window at the screen scale (pixels per unit; 0 for the window's DPI).
  void OpenEditor(float screenScale);
  // A move to a monitor of another DPI: the editor at the new scale, the window around it at
  // the suggested place.
  void OnDpiChanged(unsigned dpi, const RECT& suggested);
  void SaveScreenshot();
  // Runs body, which runs a modal loop over the window (a dialog or message box it owns).
  // False, without running it, when the window is closing or closed.
  bool RunModal(const std::function<void()>& body);
  void Destroy(int exitCode);

  MessageLoop& mLoop;
  iplug::ITimerFactory& mTimers;
  iplug::IEventSource& mEvents;
  HWND mWindow = nullptr;
  int mModalLoops = 0;
  std::optional<int> mCloseWaiting;  // the exit code of a close asked for during a modal loop
};

// The open main window; null before its initialisation and once it is destroyed.
extern HWND gMainWindow;
