/*
 * Finds the windows of this thread that are of the system's dialog class and that a given window
 * owns, directly or through a chain of owners. Each one is ended by sending the click of its most
 * cautious button, so its modal loop returns.
 */
#include "DialogBoxes.h"

#include <initializer_list>

namespace {

// The atom of the system's dialog class, #32770.
constexpr ATOM kDialogClassAtom = 32770;

bool IsOwnedBy(HWND window, HWND owner) {
  // Walks the owner chain upward, so a box owned by another box of the owner also matches.
  for (HWND above = ::GetWindow(window, GW_OWNER); above; above = ::GetWindow(above, GW_OWNER))
    if (above == owner) return true;
  return false;
}

// The button that answers the box most cautiously.
int CancellingButton(HWND dialog) {
  // Tried in the order Cancel, No, OK. If none is found, IDCANCEL is sent all the same.
  for (const int button : {IDCANCEL, IDNO, IDOK})
    if (::GetDlgItem(dialog, button)) return button;
  return IDCANCEL;
}

BOOL CALLBACK EndIfOwned(HWND window, LPARAM owner) {
  if (IsDialogBox(window) && IsOwnedBy(window, reinterpret_cast<HWND>(owner))) {
    const int button = CancellingButton(window);
    ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(window, button)));
  }
  // TRUE keeps the enumeration going over every window of the thread.
  return TRUE;
}

}  // namespace

bool IsDialogBox(HWND window) { return ::GetClassLongPtrW(window, GCW_ATOM) == kDialogClassAtom; }

void EndOwnedDialogBoxes(HWND owner) {
  ::EnumThreadWindows(::GetCurrentThreadId(), &EndIfOwned, reinterpret_cast<LPARAM>(owner));
}
