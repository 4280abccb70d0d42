#include "TextEntry.h"

#include <algorithm>
#include <cstring>

namespace iplug::igraphics {

TextEntry::TextEntry(const IText& style, const IRECT& bounds, const char* str)
    : mStr(str ? str : "", 0, str ? strnlen(str, kMaxLength) : 0) {
  mView.mText = style;
  mView.mBounds = bounds;
  mCaret = mSelectionEnd = mStr.size();
}

TextEntry::EResult TextEntry::OnKey(const IKeyPress& key) {
  switch (key.VK) {
    case kVKReturn:
      return EResult::Commit;
    case kVKEscape:
      return EResult::Cancel;
    case kVKBack:
      if (HasSelection()) {
        DeleteSelection();
      } else if (mCaret > 0) {
        mStr.erase(--mCaret, 1);
      }
      return EResult::None;
    case kVKDelete:
      if (HasSelection()) {
        DeleteSelection();
      } else if (mCaret < mStr.size()) {
        mStr.erase(mCaret, 1);
      }
      return EResult::None;
    case kVKLeft:
      MoveCaret(HasSelection() ? mSelectionStart : (mCaret > 0 ? mCaret - 1 : 0));
      return EResult::None;
    case kVKRight:
      MoveCaret(HasSelection() ? mSelectionEnd : std::min(mCaret + 1, mStr.size()));
      return EResult::None;
    case kVKHome:
      MoveCaret(0);
      return EResult::None;
    case kVKEnd:
      MoveCaret(mStr.size());
      return EResult::None;
    default:
      break;
  }
  const char c = key.utf8[0];
  const bool printable = c >= 0x20 && c <= 0x7E && key.utf8[1] == '\0';
  if (!printable || key.C || key.A) return EResult::None;
  if (HasSelection()) DeleteSelection();
  if (mStr.size() < kMaxLength) mStr.insert(mCaret++, 1, c);
  return EResult::None;
}

const TextEntryView& TextEntry::GetView() {
  mView.mStr = mStr;
  mView.mCaret = static_cast<int>(mCaret);
  mView.mSelectionStart = static_cast<int>(mSelectionStart);
  mView.mSelectionEnd = static_cast<int>(mSelectionEnd);
  return mView;
}

void TextEntry::DeleteSelection() {
  mStr.erase(mSelectionStart, mSelectionEnd - mSelectionStart);
  MoveCaret(mSelectionStart);
}

void TextEntry::MoveCaret(std::size_t to) {
  mCaret = to;
  mSelectionStart = mSelectionEnd = to;
}

}  // namespace iplug::igraphics
