#pragma once
// The program's message boxes: modal Windows message boxes with UTF-8 text and caption,
// owned by a window or by none (as at start-up). User-interface thread.
#include <string>

#include "Win32Api.h"

// A box with an OK button.
void ShowMessageBox(HWND owner, const std::string& text, const std::string& caption);

// A question with Yes and No buttons; true when the answer is Yes.
bool AskYesNo(HWND owner, const std::string& text, const std::string& caption);
