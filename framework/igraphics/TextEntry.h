#pragma once
// The editing state of the value prompt: a one-line text with a caret and a selection, and
// what each key does to it. The user-interface context owns one while the prompt is open,
// decides when it commits or cancels, and has the back end draw it. Texts are ASCII; at
// most kMaxLength characters. User-interface thread.
#include <cstddef>
#include <string>

#include "IMouseMod.h"
#include "OverlayViews.h"

namespace iplug::igraphics {

class TextEntry {
 public:
  static constexpr std::size_t kMaxLength = 63;
  enum class EResult { None, Commit, Cancel };

  // Starts with the whole text (cut to kMaxLength) selected.
  TextEntry(const IText& style, const IRECT& bounds, const char* str);

  // Return commits, Escape cancels. A printable character replaces the selection or goes in
  // at the caret while there is room; Backspace and Delete remove the selection or one
  // character; Left, Right, Home and End move the caret and drop the selection. Other keys
  // and characters typed with Ctrl or Alt change nothing.
  EResult OnKey(const IKeyPress& key);

  const std::string& GetString() const { return mStr; }
  const IRECT& GetBounds() const { return mView.mBounds; }
  // Valid until the next key.
  const TextEntryView& GetView();

 private:
  bool HasSelection() const { return mSelectionStart != mSelectionEnd; }
  void DeleteSelection();
  void MoveCaret(std::size_t to);

  TextEntryView mView;
  std::string mStr;
  std::size_t mCaret = 0;
  std::size_t mSelectionStart = 0, mSelectionEnd = 0;
};

}  // namespace iplug::igraphics
