#pragma once
// The program's dialog boxes of this thread as windows: which windows are dialog boxes (the
// preferences dialog, message boxes, the main window itself), and the end of those that a
// window owns. User-interface thread.
#include "Win32Api.h"

// The window is of the system's dialog class.
bool IsDialogBox(HWND window);

// Ends every dialog box of this thread that owner owns, directly or through another, as its
// Cancel button would, else its No button, else its OK button: the preferences dialog
// cancels, a question is answered "no", a message box is acknowledged. Each modal loop
// returns once it runs again.
void EndOwnedDialogBoxes(HWND owner);
