#include "MainDialog.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>

#include "DialogBoxes.h"
#include "EditorWindowHost.h"
#include "MainWindowText.h"
#include "MessageBoxesWin.h"
#include "MessageLoop.h"
#include "PathText.h"
#include "PreferencesDialogWin.h"
#include "ProgramExit.h"
#include "ResourceIds.h"
#include "StandaloneHost.h"
#include "Win32Window.h"

#include <shellapi.h>

HWND gMainWindow = nullptr;

namespace {

constexpr int kDebugMenuPosition = 1;

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// What the window's frame, title and menu add to its client area.
SIZE FrameSize(HWND window) {
  RECT outer{}, client{};
  ::GetWindowRect(window, &outer);
  ::GetClientRect(window, &client);
  return {Width(outer) - Width(client), Height(outer) - Height(client)};
}

// The editor's size in pixels; the plug-in's configured size at the window's scale without an
// editor.
SIZE EditorPixels(HWND window) {
  const iplug::IPluginBase& plugin = gStandaloneHost->Plug().GetPlugin();
  if (const iplug::igraphics::IGraphics* editor = plugin.GetUI())
    return {iplug::ScaledPixels(editor->Width(), editor->GetDrawScale()),
            iplug::ScaledPixels(editor->Height(), editor->GetDrawScale())};
  const float scale = iplug::DpiScaleOf(window);
  return {iplug::ScaledPixels(plugin.GetConfig().plugWidth, scale),
          iplug::ScaledPixels(plugin.GetConfig().plugHeight, scale)};
}

}  // namespace

MainDialog::MainDialog(MessageLoop& loop, iplug::ITimerFactory& timers, iplug::IEventSource& events)
    : mLoop(loop), mTimers(timers), mEvents(events) {
  const HWND window = ::CreateDialogParamW(iplug::ThisModule(), MAKEINTRESOURCEW(IDD_MAIN), ::GetDesktopWindow(),
                                           &DialogProc, reinterpret_cast<LPARAM>(this));
  if (!window) throw std::runtime_error("Windows refused the main window");
  if (const HMENU menu = ::GetMenu(window)) {
    ::RemoveMenu(menu, kDebugMenuPosition, MF_BYPOSITION);
    ::DrawMenuBar(window);
  }
}

// The loop has ended: no modal loop of the window is left.
MainDialog::~MainDialog() { Destroy(kExitNormal); }

void MainDialog::Close(int exitCode) {
  if (!mWindow) return;
  if (mModalLoops == 0) return Destroy(exitCode);
  if (!mCloseWaiting) mCloseWaiting = exitCode;
  EndOwnedDialogBoxes(mWindow);
}

void MainDialog::Destroy(int exitCode) {
  if (!mWindow) return;
  mLoop.Quit(exitCode);
  ::DestroyWindow(mWindow);
}

bool MainDialog::RunModal(const std::function<void()>& body) {
  if (!mWindow || mCloseWaiting) return false;
  // The close, when one waits, comes from the window's queue: no caller of a loop, which may
  // be the host's own code, is on the stack then.
  struct Leave {
    MainDialog& dialog;
    ~Leave() {
      if (--dialog.mModalLoops == 0 && dialog.mCloseWaiting && dialog.mWindow)
        ::PostMessageW(dialog.mWindow, kCloseAfterModal, 0, 0);
    }
  };
  ++mModalLoops;
  const Leave leave{*this};
  body();
  return true;
}

void MainDialog::ShowMessage(const std::string& text, const std::string& caption) {
  if (!RunModal([&] { ShowMessageBox(mWindow, text, caption); }))
    std::cerr << "OrvelNormalizer: " << caption << ": " << text << '\n';
}

INT_PTR CALLBACK MainDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* dialog = reinterpret_cast<MainDialog*>(lParam);
    ::SetWindowLongPtrW(window, DWLP_USER, lParam);
    dialog->mWindow = window;
  }
  auto* dialog = reinterpret_cast<MainDialog*>(::GetWindowLongPtrW(window, DWLP_USER));
  if (!dialog) return FALSE;
  INT_PTR result = FALSE;
  dialog->mLoop.Guard([&] { result = dialog->Handle(message, wParam, lParam); });
  return result;
}

INT_PTR MainDialog::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!mWindow) return FALSE;  // destroyed: messages sent while the editor closes change nothing
  switch (message) {
    case WM_INITDIALOG:
      OnInit();
      return TRUE;
    case WM_SIZE:
      // The plug-in does not let a host resize its editor.
      return wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED ? TRUE : FALSE;
    case WM_GETMINMAXINFO:
      if (!gStandaloneHost) return TRUE;
      LimitTrackingSize(*reinterpret_cast<MINMAXINFO*>(lParam));
      return FALSE;
    case WM_DPICHANGED:
      OnDpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return FALSE;
    case WM_TIMER:
      if (wParam != kScreenshotTimerId) return FALSE;
      ::KillTimer(mWindow, kScreenshotTimerId);
      Close(SaveStartScreenshot(gStandaloneHost->ScreenshotPath()));
      return FALSE;
    case WM_CLOSE:
      Close(kExitNormal);
      return FALSE;
    case WM_SYSCOMMAND:
      // The system ignores it while the window is disabled by a modal loop of its own; the
      // taskbar's "Close window" sends it all the same.
      if ((wParam & 0xFFF0) != SC_CLOSE) return FALSE;
      Close(kExitNormal);
      return TRUE;
    case kCloseAfterModal:
      if (mCloseWaiting) Close(*mCloseWaiting);
      return TRUE;
    case WM_DESTROY:
      OnDestroyed();
      return FALSE;
    case WM_COMMAND:
      Command(LOWORD(wParam));
      return FALSE;
    default:
      return FALSE;
  }
}

void MainDialog::OpenEditor(float screenScale) {
  iplug::EditorWindowHost host;
  host.parent = reinterpret_cast<std::uintptr_t>(mWindow);
  host.timers = &mTimers;
  host.events = &mEvents;
  host.screenScale = screenScale;
  gStandaloneHost->OpenEditorWindow(host);
}

void MainDialog::OnInit() {
  gMainWindow = mWindow;
  OpenEditor(0.0f);  // at the window's DPI

  const SIZE editor = EditorPixels(mWindow);
  const SIZE frame = FrameSize(mWindow);
  const int x = ::GetSystemMetrics(SM_CXSCREEN) / 2 - editor.cx / 2;
  const int y = ::GetSystemMetrics(SM_CYSCREEN) / 2 - editor.cy / 2;
  ::SetWindowPos(mWindow, HWND_TOP, x, y, editor.cx + frame.cx, editor.cy + frame.cy, 0);
  ::ShowWindow(mWindow, SW_SHOW);
  if (!gStandaloneHost->ScreenshotPath().empty())
    ::SetTimer(mWindow, kScreenshotTimerId, kScreenshotDelayMs, nullptr);
}

void MainDialog::OnDestroyed() {
  gMainWindow = nullptr;
  mWindow = nullptr;
  if (gStandaloneHost) gStandaloneHost->CloseEditorWindow();
  StandaloneHost::Destroy();  // audio faded out and closed, MIDI closed, plug-in deleted
  mLoop.Quit(kExitNormal);
}

void MainDialog::LimitTrackingSize(MINMAXINFO& info) const {
  const iplug::Config& config = gStandaloneHost->Plug().GetPlugin().GetConfig();
  const float scale = iplug::DpiScaleOf(mWindow);
  const auto scaled = [scale](int units) { return static_cast<LONG>(static_cast<float>(units) * scale); };
  info.ptMinTrackSize = {scaled(config.plugMinWidth), scaled(config.plugMinHeight)};
  info.ptMaxTrackSize = {scaled(config.plugMaxWidth), scaled(config.plugMaxHeight)};
}

void MainDialog::OnDpiChanged(unsigned dpi, const RECT& suggested) {
  // The editor opens again at the new scale, its size in pixels with it; the window then fits
  // it at the suggested place.
  if (dpi > 0 && gStandaloneHost && gStandaloneHost->Plug().GetPlugin().GetUI()) {
    gStandaloneHost->CloseEditorWindow();
    OpenEditor(static_cast<float>(dpi) / 96.0f);
  }
  const SIZE frame = FrameSize(mWindow);
  const SIZE editor = EditorPixels(mWindow);
  ::SetWindowPos(mWindow, nullptr, suggested.left, suggested.top, editor.cx + frame.cx, editor.cy + frame.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainDialog::Command(unsigned id) {
  if (!mWindow) return;
  switch (id) {
    case IDM_ABOUT:
      ShowMessage(AboutText(), kMainBoxCaption);
      break;
    case IDM_PREFERENCES: {
      bool confirmed = false;
      if (gStandaloneHost) RunModal([&] { confirmed = RunPreferencesDialog(mWindow, *gStandaloneHost); });
      if (confirmed && gStandaloneHost) gStandaloneHost->SaveConfirmedSettings();
      break;
    }
    case IDM_QUIT:
      Close(kExitNormal);
      break;
    case IDM_READ_MANUAL:
      ShowMessage("See the manual", kMainBoxCaption);
      break;
    case IDM_SAVE_SCREENSHOT:
      SaveScreenshot();
      break;
    default:  // Live Edit Mode, Show Drawn Area, Show FPS, Show Control Bounds: nothing
      break;
  }
}

void MainDialog::SaveScreenshot() {
  const std::optional<std::filesystem::path> path = SaveScreenshotNow();
  if (!path) {
    ShowMessage("Failed to save screenshot", "Error");
    return;
  }
  bool open = false;
  RunModal([&] {
    open = AskYesNo(mWindow, "Screenshot saved to:\n" + iplug::PathToUtf8(*path) + "\n\nOpen it?", "Screenshot Saved");
  });
  if (open && mWindow) ::ShellExecuteW(mWindow, L"open", path->c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
