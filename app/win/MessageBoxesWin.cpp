/*
 * Both boxes convert text and caption to UTF-16 for MessageBoxW, which blocks until dismissed;
 * AskYesNo reports only IDYES as true.
 */
#include "MessageBoxesWin.h"

#include "WideText.h"

void ShowMessageBox(HWND owner, const std::string& text, const std::string& caption) {
  ::MessageBoxW(owner, WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(), MB_OK);
}

bool AskYesNo(HWND owner, const std::string& text, const std::string& caption) {
  return ::MessageBoxW(owner, WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(), MB_YESNO) == IDYES;
}
