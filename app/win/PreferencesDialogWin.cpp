// The Win32 face of PreferencesModel: a dialog from resources with combo boxes.
#include "PreferencesDialogWin.h"

#include <array>
#include <optional>

#include "CallbackGuard.h"
#include "PreferencesModel.h"
#include "ResourceIds.h"
#include "Win32Window.h"
#include "WideText.h"

namespace {

// The control of each list, in the order of EPreferencesList.
constexpr std::array<int, kNumPreferencesLists> kListControls{
    IDC_DRIVER_TYPE, IDC_AUDIO_INPUT,   IDC_AUDIO_OUTPUT, IDC_BUFFER_SIZE, IDC_SAMPLE_RATE,
    IDC_INPUT_LEFT,  IDC_INPUT_RIGHT,   IDC_OUTPUT_LEFT,  IDC_OUTPUT_RIGHT, IDC_MIDI_INPUT,
    IDC_MIDI_OUTPUT, IDC_MIDI_INPUT_CHANNEL, IDC_MIDI_OUTPUT_CHANNEL};

std::optional<EPreferencesList> ListOfControl(int control) {
  for (std::size_t i = 0; i < kListControls.size(); ++i)
    if (kListControls[i] == control) return static_cast<EPreferencesList>(i);
  return std::nullopt;
}

// One drop-down combo box; it reports a change of its selection only when the user makes one.
class ComboList final : public IChoiceList {
 public:
  void Attach(HWND combo) { mCombo = combo; }
  void Clear() override { ::SendMessageW(mCombo, CB_RESETCONTENT, 0, 0); }
  void Append(const std::string& text) override {
    const std::wstring wide = WideFromUtf8(text);
    ::SendMessageW(mCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  }
  void Select(int index) override {
    const auto count = static_cast<int>(::SendMessageW(mCombo, CB_GETCOUNT, 0, 0));
    ::SendMessageW(mCombo, CB_SETCURSEL, index >= 0 && index < count ? static_cast<WPARAM>(index) : WPARAM(-1), 0);
  }
  int Selected() const override {
    const LRESULT selected = ::SendMessageW(mCombo, CB_GETCURSEL, 0, 0);
    return selected == CB_ERR ? -1 : static_cast<int>(selected);
  }
  void SetEnabled(bool enabled) override { ::EnableWindow(mCombo, enabled ? TRUE : FALSE); }

 private:
  HWND mCombo = nullptr;
};

class PreferencesWindow final : public IPreferencesView {
 public:
  explicit PreferencesWindow(StandaloneHost& host) : mModel(host, *this) {}

  IChoiceList& List(EPreferencesList list) override { return mLists[list]; }
  // No driver here has a control panel of its own to open: the button stays inert.
  void SetConfigEnabled(bool enabled) override { ::EnableWindow(mConfig, enabled ? TRUE : FALSE); }

  // Runs the dialog until OK (true) or Cancel (false), then lets the model act on that.
  bool Run(HWND owner);

 private:
  static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void OnInit(HWND window);
  void OnCommand(int control, int notification);

  HWND mWindow = nullptr;
  HWND mConfig = nullptr;
  std::array<ComboList, kNumPreferencesLists> mLists;
  PreferencesModel mModel;
  iplug::CallbackGuard mGuard{"preferences dialog"};
};

bool PreferencesWindow::Run(HWND owner) {
  const INT_PTR result = ::DialogBoxParamW(iplug::ThisModule(), MAKEINTRESOURCEW(IDD_PREFERENCES), owner,
                                           &DialogProc, reinterpret_cast<LPARAM>(this));
  if (result == IDOK) {
    mModel.Ok();
    return true;
  }
  mModel.Cancel();  // Cancel, Escape, the close box; or the dialog could not be made
  return false;
}

INT_PTR CALLBACK PreferencesWindow::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* preferences = reinterpret_cast<PreferencesWindow*>(lParam);
    ::SetWindowLongPtrW(window, DWLP_USER, lParam);
    preferences->mGuard.Run([&] { preferences->OnInit(window); });
    return TRUE;
  }
  auto* preferences = reinterpret_cast<PreferencesWindow*>(::GetWindowLongPtrW(window, DWLP_USER));
  if (!preferences || message != WM_COMMAND) return FALSE;
  preferences->mGuard.Run([&] { preferences->OnCommand(LOWORD(wParam), HIWORD(wParam)); });
  return TRUE;
}

void PreferencesWindow::OnInit(HWND window) {
  mWindow = window;
  mConfig = ::GetDlgItem(window, IDC_ASIO_CONFIG);
  for (std::size_t i = 0; i < kListControls.size(); ++i) mLists[i].Attach(::GetDlgItem(window, kListControls[i]));
  mModel.Open();
}

void PreferencesWindow::OnCommand(int control, int notification) {
  switch (control) {
    case IDOK:
    case IDCANCEL:
      ::EndDialog(mWindow, control);
      return;
    case IDC_APPLY:
      mModel.Apply();
      return;
    default:
      break;
  }
  if (notification != CBN_SELCHANGE) return;
  if (const std::optional<EPreferencesList> list = ListOfControl(control)) mModel.OnSelectionChanged(*list);
}

}  // namespace

bool RunPreferencesDialog(HWND owner, StandaloneHost& host) {
  PreferencesWindow window(host);
  return window.Run(owner);
}
